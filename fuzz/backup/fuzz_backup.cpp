// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the backup-file reader, then builds the archive of
// what was read and reads that back.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

#include "manager/engine/BackupImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvantide;
  // The image is large; keep one for the whole run, as the program does.
  static auto* image = new BackupImage();
  // Emptying megabytes of banks is the slow part: only after a read that
  // found a backup.
  static bool dirty = false;
  if (dirty) image->clear();
  dirty = image->readBackupBytes(data, size);
  if (!dirty) return 0;
  const auto rebuilt = image->archiveBytes();
  image->readBackupBytes(rebuilt.getData(), rebuilt.getSize());
  return 0;
}
