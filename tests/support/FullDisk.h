// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disk that fills up, without privileges: while it lives no file of this
// process grows past `bytes`, and a write beyond fails with EFBIG (the signal
// such a write raises is ignored meanwhile), as on a full disk.
#include <signal.h>
#include <sys/resource.h>

namespace corvantide::testkit {

class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes = 16) {
    previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousSignal_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit previous_{};
  sighandler_t previousSignal_;
};

}  // namespace corvantide::testkit
