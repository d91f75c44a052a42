// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processor time a running process has used so far (user and system),
// from /proc, for the benchmarks that start the programs they measure.
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace corvantide::bench {

// Seconds, or -1 when the process is not there.
inline double processorSeconds(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return -1;
  char text[4096];
  const size_t size = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[size] = 0;
  // The fields after the command's name, which may hold blanks, in brackets.
  const char* after = std::strrchr(text, ')');
  unsigned long user = 0, system = 0;
  if (after == nullptr ||
      std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
    return -1;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace corvantide::bench
