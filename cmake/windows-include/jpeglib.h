// SPDX-License-Identifier: GPL-3.0-or-later
// JUCE includes jpeglib.h inside a namespace of its own and names that
// namespace's `boolean`. Windows' headers define `boolean` first, so the
// library skips its own typedef and the namespace has none: give it one.
typedef unsigned char boolean;
#define HAVE_BOOLEAN
#include_next <jpeglib.h>
