// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a call into the system failed, in the C library's words for the same
// condition wherever there are such words ("No such file or directory" on
// Windows too), else in the system's own.
#include <string>
#include <system_error>

namespace corvantide {

inline std::string systemErrorText(int code) {
  return std::system_category().default_error_condition(code).message();
}

}  // namespace corvantide
