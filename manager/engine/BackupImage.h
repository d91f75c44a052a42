// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything a unit holds, in memory, as a backup reads it from the unit or
// from a backup file: eight single banks, five multi banks, the favourites and
// the tuning tables.
//
// A backup file is a ZIP archive of stored entries: a folder per complete
// single bank ("A/" ... "H/") with the entries of a bank file, a folder per
// multi bank that holds anything ("M1/" ... "M5/"), "corvantide.corvafav",
// "microtuning/%02x" per table, and "timestamp". It is always replaced whole
// through a temporary file, so it is never left half-written. The programs
// write it through a BackupWriter, away from the message thread.
#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "manager/data/CorvaDat.h"
#include "manager/data/FavouriteList.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/data/TuningStore.h"
#include "manager/wire/UnitEdition.h"

namespace corvantide {

inline constexpr int kBackupSingleBanks = 8;
inline constexpr int kBackupMultiBanks = 5;

// "corvagrdbackup" for the Grande, "corvabackup" for the others.
const char* backupExtension(int edition);
// "*." and the extension.
juce::String backupMask(int edition);

// Replaces the file at path with an archive; false with the reason when it
// could not. Touches no image, so any thread may call it.
bool writeBackupBytes(const std::string& path, const juce::MemoryBlock& archive, std::string& problem);

class BackupImage;

// Where a backup file read away from the message thread arrives, on the
// message thread: the image read from it (with its path), and whether the
// file held a backup.
using BackupFileRead = std::function<void(const BackupImage& read, bool isBackup)>;

class BackupImage {
 public:
  BackupImage();

  // The process-wide image.
  static BackupImage& instance();

  CorvaDat& bank(int index) { return *banks_[static_cast<size_t>(index)]; }
  MultiCorvaDat& multiBank(int index) { return *multiBanks_[static_cast<size_t>(index)]; }
  const CorvaDat& bank(int index) const { return *banks_[static_cast<size_t>(index)]; }
  const MultiCorvaDat& multiBank(int index) const { return *multiBanks_[static_cast<size_t>(index)]; }
  FavouriteList& favourites() { return favourites_; }
  TuningStore& tunings() { return tunings_; }
  const std::string& currentPath() const { return path_; }

  // Empties every bank, the favourites and the tuning tables (so that no
  // table of an earlier backup reaches a later file or unit); the path stays.
  void clear();
  // Makes the path the current backup path and reads the archive there into
  // the image; anything that is not a backup reads nothing. True when the
  // path held a backup: an archive with at least one bank folder.
  bool readBackupFile(const std::string& path);
  // The same from bytes in memory.
  bool readBackupBytes(const void* data, size_t size);
  // Writes the image to the current path now; false when it could not.
  bool writeBackupFile();
  // Whether the last writing since clear() replaced the file (false before
  // the first), and why it did not.
  bool lastWriteOk() const { return lastWriteOk_; }
  const std::string& lastWriteProblem() const { return lastWriteProblem_; }
  // How a writing of the image went (writeBackupFile and BackupWriter tell
  // it). True when it failed and none had failed since clear(): a failure is
  // told to the user once per backup.
  bool recordWrite(bool ok, const std::string& problem);
  // A copy of the image's data and path, for another thread to write out:
  // plain copies of the slots, quick enough for the message thread.
  std::unique_ptr<BackupImage> copy() const;
  // Takes the other's data and path, as copy() makes them.
  void copyFrom(const BackupImage& other);
  // The archive that writeBackupFile writes: its entries (copies of the
  // image's data, so another thread may write them out), and their bytes.
  std::unique_ptr<juce::ZipFile::Builder> archive() const;
  juce::MemoryBlock archiveBytes() const;

  // A single bank is written to (and restored from) a backup only whole.
  bool isBankComplete(int index) const;
  // All upper and lower parts there and every multi filled.
  bool isMultiBankComplete(int index) const;

 private:
  std::array<std::unique_ptr<CorvaDat>, kBackupSingleBanks> banks_;
  std::array<std::unique_ptr<MultiCorvaDat>, kBackupMultiBanks> multiBanks_;
  FavouriteList favourites_;
  TuningStore tunings_;
  std::string path_;
  bool lastWriteOk_ = false;
  std::string lastWriteProblem_;
  bool failedSinceClear_ = false;
};

}  // namespace corvantide
