// SPDX-License-Identifier: GPL-3.0-or-later
// The named mutex: the system lets go of it when the last handle to it is
// closed, and closes a process's handles when the process ends.
#include <windows.h>

#include "updater_win/SingleInstance.h"

namespace corvantide {

SingleInstance::SingleInstance(const std::string& name) {
  SetLastError(ERROR_SUCCESS);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  const DWORD error = GetLastError();
  // Access is denied to a mutex that another user's copy made.
  alreadyRunning_ = error == ERROR_ALREADY_EXISTS || (!mutex && error == ERROR_ACCESS_DENIED);
  if (alreadyRunning_ && mutex) {
    CloseHandle(mutex);
  } else if (mutex) {
    lock_ = reinterpret_cast<std::intptr_t>(mutex);
  }
}

SingleInstance::~SingleInstance() {
  if (lock_ != kNoLock) CloseHandle(reinterpret_cast<HANDLE>(lock_));
}

}  // namespace corvantide
