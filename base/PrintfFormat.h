// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets the compiler check the arguments of a printf-style function where it
// can (GCC, Clang); other compilers (MSVC) take the declaration as it is.
// Both applications' report and log functions use it.
#if defined(__GNUC__) || defined(__clang__)
#define CORVANTIDE_PRINTF_FORMAT(formatIndex, firstArgument) \
  __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define CORVANTIDE_PRINTF_FORMAT(formatIndex, firstArgument)
#endif
