// Feeds arbitrary bytes to the backup-file reader, then builds the archive of
// what was read and reads that back.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

#include "manager/link/BackupImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvantide;
  // The image is large; keep one for the whole run, as the program does.
  static auto* image = new BackupImage();
  image->clear();
  for (int t = 0; t < TuningStore::kTables; ++t) image->tunings().store(t, nullptr, 0);
  image->readBackupBytes(data, size);
  const auto rebuilt = image->archiveBytes();
  image->readBackupBytes(rebuilt.getData(), rebuilt.getSize());
  return 0;
}
