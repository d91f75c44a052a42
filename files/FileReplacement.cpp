// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileReplacement.h"

#include <system_error>

#include "files/PathNames.h"
#include "files/ReplacingFile.h"

namespace corvantide {

bool replaceFileWith(const std::filesystem::path& target, const void* data, size_t size,
                     std::string* reason) {
  std::string why;
  // An empty content removes the file the links lead to; a target that is already gone is no
  // error, so the call returns true.
  if (size == 0) {
    std::error_code error;
    std::filesystem::remove(followLinks(target), error);
    if (error) why = error.message();
  } else {
    ReplacingFile file(target);
    if (file.open(why) && file.write(data, size, why) && file.commit(why)) return true;
  }
  // The caller's reason is written only on failure, and only when one was passed.
  if (!why.empty() && reason != nullptr) *reason = why;
  return why.empty();
}

}  // namespace corvantide
