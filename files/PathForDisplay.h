// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths as a window shows them. A path stays the bytes the system gave for
// opening its file (PathNames.h); only the text on the screen changes: bytes
// that are no UTF-8 show as replacement characters instead of vanishing, and
// a path too long for a box loses the middle of its folders, never its file
// name.
#include <cstddef>
#include <string>
#include <string_view>

namespace corvantide {

// The bytes as UTF-8 text: each byte that does not belong to a well-formed
// UTF-8 sequence becomes U+FFFD.
std::string DisplayText(std::string_view bytes);

// DisplayText of the path, at most maxCharacters characters: when longer,
// the start of its folders, "…" and the end, with the file name (after the
// last '/' or '\') kept whole even when it alone is longer.
std::string ShortenedPath(std::string_view path, size_t maxCharacters);

}  // namespace corvantide
