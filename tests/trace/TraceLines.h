// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads back what a WireTrace wrote into a temporary file.
#include <cstdio>
#include <string>
#include <vector>

namespace corvantide::testkit {

inline std::vector<std::string> readLines(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::vector<std::string> lines;
  std::string line;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  return lines;
}

// The line without its time stamp, which the tests do not pin down.
inline std::string withoutTime(const std::string& line) {
  const auto comma = line.find(',');
  return comma == std::string::npos ? line : "{" + line.substr(comma + 1);
}

}  // namespace corvantide::testkit
