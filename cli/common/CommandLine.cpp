// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/common/CommandLine.h"

#ifdef _WIN32
#include <windows.h>
// The command-line parser needs windows.h first.
#include <shellapi.h>
#endif

namespace corvantide::cli {

#ifdef _WIN32

namespace {

std::string Utf8(const wchar_t* text) {
  // With a length of -1 the conversion includes the terminating null, so size is the UTF-8 byte
  // count plus one, or 0 when the conversion fails.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // Sized without the terminator; failed or empty text leaves the string empty.
  std::string utf8(size_t(size > 0 ? size - 1 : 0), '\0');
  // Writing size bytes puts the terminating null into the string's own terminator slot, just past
  // its last character.
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
  SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  // The argc and argv given to main are ignored here; element 0 of this list is the program's
  // name, which the loop skips.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return args;
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  // The bytes pass through as they are, from the first argument after the program's name.
  return std::vector<std::string>(argv + 1, argv + argc);
}

#endif

}  // namespace corvantide::cli
