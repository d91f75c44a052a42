// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes from outside (a path, a name on the command line) meet text only
// here: a juce::String made from bytes that are no UTF-8 is misread, and
// can be made to write past its own buffer. So the bytes are looked at first.
#include <juce_core/juce_core.h>

#include <string_view>

namespace corvantide {

// The number of characters of UTF-8 bytes, or -1 when they are no UTF-8 (a
// stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, a value past U+10FFFF).
int utf8Length(std::string_view bytes);

// Text to show for the bytes: as UTF-8 when they are, otherwise each byte as
// the character of that number (Latin-1), so that nothing is lost or misread.
juce::String textOfBytes(std::string_view bytes);

}  // namespace corvantide
