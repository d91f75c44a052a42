// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/engine/BackupImage.h"

#include "files/FileReplacement.h"
#include "files/PathNames.h"
#include "files/RegularFile.h"
#include "manager/data/BankArchive.h"
#include "manager/data/FavouritesEntry.h"

namespace corvantide {
namespace {

constexpr const char* kTuningFolder = "microtuning/";
constexpr const char* kTimestampEntry = "timestamp";

// Bank 0 gives "A/" and bank 7 gives "H/".
juce::String singleFolder(int bank) {
  return juce::String::charToString(static_cast<juce::juce_wchar>('A' + bank)) + "/";
}
// The folder number is one-based: bank 0 gives "M1/".
juce::String multiFolder(int bank) {
  return "M" + juce::String(bank + 1) + "/";
}

// "microtuning/" and two hexadecimal digits naming a table 0..31; -1 otherwise.
int tuningIndex(const juce::String& name) {
  // The length of 14 is the 12 characters of "microtuning/" plus two digits. getHexDigitValue
  // accepts either case, so "microtuning/1F" gives 1*16+15 = 31. A value at or above
  // TuningStore::kTables gives -1.
  if (!name.startsWith(kTuningFolder) || name.length() != 14) return -1;
  const int high = juce::CharacterFunctions::getHexDigitValue(name[12]);
  const int low = juce::CharacterFunctions::getHexDigitValue(name[13]);
  if (high < 0 || low < 0) return -1;
  const int index = high * 16 + low;
  return index < TuningStore::kTables ? index : -1;
}

// A backup holds a folder per bank it carries; a bank file or any other
// archive has none.
bool holdsBankFolder(juce::ZipFile& archive) {
  // Any entry whose name starts with a bank folder counts, whether it is the folder entry itself
  // or a file inside it.
  for (int i = 0; i < archive.getNumEntries(); ++i) {
    const auto& name = archive.getEntry(i)->filename;
    for (int b = 0; b < kBackupSingleBanks; ++b)
      if (name.startsWith(singleFolder(b))) return true;
    for (int m = 0; m < kBackupMultiBanks; ++m)
      if (name.startsWith(multiFolder(m))) return true;
  }
  return false;
}

// An upper part, a lower part or a record in any slot is enough. Such a multi bank is archived
// even when it is incomplete.
bool holdsAnything(const MultiCorvaDat& bank) {
  for (int s = 0; s < kSlotCount; ++s)
    if (bank.upperBank().isPresent(s) || bank.lowerBank().isPresent(s) || bank.isRecordPresent(s))
      return true;
  return false;
}

void addFolderEntry(juce::ZipFile::Builder& archive, const juce::String& folder) {
  addArchiveEntry(archive, folder, "", 0);
}

}  // namespace

const char* backupExtension(int edition) {
  return edition == kGrandeEdition ? "corvagrdbackup" : "corvabackup";
}

juce::String backupMask(int edition) {
  return juce::String("*.") + backupExtension(edition);
}

// Each bank object is made once, here. clear() and copyFrom() refill these same objects, so the
// references that bank() and multiBank() hand out stay valid for the image's life.
BackupImage::BackupImage() {
  for (auto& b : banks_) b = std::make_unique<CorvaDat>();
  for (auto& m : multiBanks_) m = std::make_unique<MultiCorvaDat>();
}

BackupImage& BackupImage::instance() {
  static BackupImage image;
  return image;
}

void BackupImage::clear() {
  for (auto& b : banks_) b->clear();
  for (auto& m : multiBanks_) m->clear();
  favourites_.count = 0;
  // Storing a null table of length 0 empties the slot, so archive() leaves that table out.
  for (int t = 0; t < TuningStore::kTables; ++t) tunings_.store(t, nullptr, 0);
  lastWriteOk_ = false;
  lastWriteProblem_.clear();
  failedSinceClear_ = false;
}

bool BackupImage::isBankComplete(int index) const {
  int firstEmpty = 0;
  // Only the result is used; firstEmpty is not read.
  return bank(index).allPresent(firstEmpty);
}

bool BackupImage::isMultiBankComplete(int index) const {
  const auto& m = multiBank(index);
  int firstEmpty = 0;
  return m.upperBank().allPresent(firstEmpty) && m.lowerBank().allPresent(firstEmpty) &&
         m.countFilled() == kSlotCount;
}

bool BackupImage::readBackupFile(const std::string& path) {
  // The path is taken before the read, so writeBackupFile targets it even when the file turns out
  // to be unreadable or not a backup.
  path_ = path;
  std::vector<uint8_t> bytes;
  FileReadError error;
  return readRegularFile(pathFromText(path), kMaxBankFileBytes, bytes, error) &&
         readBackupBytes(bytes.data(), bytes.size());
}

bool BackupImage::readBackupBytes(const void* data, size_t size) {
  // Made with keepInternalCopy false, so the stream reads the caller's buffer, which must stay
  // alive until this call returns.
  juce::MemoryInputStream stream(data, size, false);
  juce::ZipFile archive(stream);
  // Without a bank folder, the image is left exactly as it was.
  if (!holdsBankFolder(archive)) return false;
  for (int b = 0; b < kBackupSingleBanks; ++b) readSingleBankEntries(archive, bank(b), singleFolder(b));
  for (int m = 0; m < kBackupMultiBanks; ++m) readMultiBankEntries(archive, multiBank(m), multiFolder(m));
  std::vector<uint16_t> favourites;
  if (readFavouritesEntry(archive, favourites)) favourites_.assign(favourites);
  std::vector<uint8_t> table;
  for (int i = 0; i < archive.getNumEntries(); ++i) {
    const int index = tuningIndex(archive.getEntry(i)->filename);
    // A table is stored only when its entry is read whole within TuningStore::kRoom bytes; any
    // other outcome is passed over.
    if (index >= 0 && readEntryLimited(archive, i, TuningStore::kRoom, table) == EntryRead::Whole)
      tunings_.store(index, table.data(), static_cast<int>(table.size()));
  }
  return true;
}

bool writeBackupBytes(const std::string& path, const juce::MemoryBlock& archive, std::string& problem) {
  problem.clear();
  // An empty path is refused with a reason before any file is touched.
  if (path.empty()) {
    problem = "no file was chosen";
    return false;
  }
  return replaceFileWith(pathFromText(path), archive.getData(), archive.getSize(), &problem);
}

bool BackupImage::writeBackupFile() {
  std::string problem;
  const bool ok = writeBackupBytes(path_, archiveBytes(), problem);
  recordWrite(ok, problem);
  return ok;
}

// For example: after clear(), a failure returns true, a second failure returns false, and a
// success sets lastWriteOk. failedSinceClear_ stays set, though, so later failures return false
// until the next clear().
bool BackupImage::recordWrite(bool ok, const std::string& problem) {
  lastWriteOk_ = ok;
  lastWriteProblem_ = ok ? std::string() : problem;
  const bool firstFailure = !ok && !failedSinceClear_;
  failedSinceClear_ = failedSinceClear_ || !ok;
  return firstFailure;
}

juce::MemoryBlock BackupImage::archiveBytes() const {
  return serialiseArchive(*archive());
}

std::unique_ptr<BackupImage> BackupImage::copy() const {
  auto image = std::make_unique<BackupImage>();
  image->copyFrom(*this);
  return image;
}

// The write outcome fields (lastWriteOk_, lastWriteProblem_, failedSinceClear_) are not copied;
// they stay with this image.
void BackupImage::copyFrom(const BackupImage& other) {
  for (size_t b = 0; b < banks_.size(); ++b) banks_[b]->copySlotsFrom(*other.banks_[b]);
  for (size_t m = 0; m < multiBanks_.size(); ++m) multiBanks_[m]->copySlotsFrom(*other.multiBanks_[m]);
  favourites_.assign(other.favourites_.toVector());
  for (int t = 0; t < TuningStore::kTables; ++t)
    tunings_.store(t, other.tunings_.data(t), other.tunings_.length(t));
  path_ = other.path_;
}

std::unique_ptr<juce::ZipFile::Builder> BackupImage::archive() const {
  auto entries = std::make_unique<juce::ZipFile::Builder>();
  auto& archive = *entries;
  for (int b = 0; b < kBackupSingleBanks; ++b) {
    // Incomplete single banks are left out whole, which matches postRestore, since it writes only
    // complete banks.
    if (!isBankComplete(b)) continue;
    addFolderEntry(archive, singleFolder(b));
    addSingleBankEntries(archive, bank(b), singleFolder(b));
  }
  for (int m = 0; m < kBackupMultiBanks; ++m) {
    if (!holdsAnything(multiBank(m))) continue;
    addFolderEntry(archive, multiFolder(m));
    addMultiBankEntries(archive, multiBank(m), multiFolder(m));
  }
  // The favourites entry is always added, even when the list is empty.
  addFavouritesEntry(archive, favourites_.toVector());
  for (int t = 0; t < TuningStore::kTables; ++t)
    if (tunings_.length(t) > 0)
      addArchiveEntry(archive, kTuningFolder + juce::String::toHexString(t).paddedLeft('0', 2),
                      tunings_.data(t), static_cast<size_t>(tunings_.length(t)));
  const juce::String stamp = juce::Time::getCurrentTime().toISO8601(true);
  // The stamp is the local time in ISO 8601 form with milliseconds. The stored length includes the
  // terminating zero byte.
  addArchiveEntry(archive, kTimestampEntry, stamp.toRawUTF8(), stamp.getNumBytesAsUTF8() + 1);
  return entries;
}

}  // namespace corvantide
