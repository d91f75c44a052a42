// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankHistory.h"

#include <juce_cryptography/juce_cryptography.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/PathNames.h"
#include "files/RegularFile.h"
#include "manager/data/BankArchive.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIndexName = "index";
constexpr const char* kIndexMagic = "corvantide-history";

// Atomic, so writes on other threads read the installed history without a lock.
std::atomic<BankHistory*> installed{nullptr};

// The number is padded to six digits: 42 gives "000042.bank", and larger numbers widen the name.
fs::path versionFile(const fs::path& bankFolder, int number) {
  char name[32];
  std::snprintf(name, sizeof(name), "%06d.bank", number);
  return bankFolder / name;
}

// Tabs and line breaks would break the index's lines.
std::string oneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

// Written whole through a temporary file and renamed. Not flushed to disk: a
// version lost in a crash costs less than making every edit wait twice.
bool writeWhole(const fs::path& file, const void* data, size_t size) {
  const fs::path temporary = file.string() + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (size > 0) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open or write removes the partial temporary file, leaving any earlier file at the
    // name untouched.
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, file, error);
  if (error) fs::remove(temporary, error);
  return !error;
}

// `next` is the number the next kept version gets; `list` runs oldest first, in the order versions
// were appended.
struct Index {
  int next = 1;
  std::string bankPath;
  std::vector<HistoryVersion> list;
};

// A missing file, or a first line without the magic and a next number, gives an empty index whose
// next number is 1. Version lines that do not parse are skipped.
Index readIndex(const fs::path& bankFolder) {
  Index index;
  std::ifstream in(bankFolder / kIndexName, std::ios::binary);
  std::string line;
  if (!std::getline(in, line)) return index;
  std::istringstream header(line);
  std::string magic, next;
  if (!std::getline(header, magic, '\t') || magic != kIndexMagic || !std::getline(header, next, '\t'))
    return index;
  std::getline(header, index.bankPath);
  // A non-numeric or non-positive next becomes 1, so version numbers stay positive.
  index.next = std::max(1, std::atoi(next.c_str()));
  while (std::getline(in, line)) {
    HistoryVersion v;
    std::istringstream fields(line);
    if (fields >> v.number >> v.timeMs >> v.size >> v.position >> v.newest >> v.changeId) {
      fields.get();  // the tab before the description
      std::getline(fields, v.description);
      index.list.push_back(std::move(v));
    }
  }
  return index;
}

// One header line (magic, next number, bank path) and then one tab-separated line per version, in
// the field order readIndex expects.
bool writeIndex(const fs::path& bankFolder, const Index& index) {
  std::string text =
      std::string(kIndexMagic) + "\t" + std::to_string(index.next) + "\t" + index.bankPath + "\n";
  for (const auto& v : index.list)
    text += std::to_string(v.number) + "\t" + std::to_string(v.timeMs) + "\t" + std::to_string(v.size) +
            "\t" + std::to_string(v.position) + "\t" + std::to_string(v.newest) + "\t" +
            std::to_string(v.changeId) + "\t" + v.description + "\n";
  return writeWhole(bankFolder / kIndexName, text.data(), text.size());
}

// A version that recorded "no file there" (size -1) counts as 0 bytes against the bound.
int64_t keptBytes(const HistoryVersion& v) {
  return std::max<int64_t>(v.size, 0);
}

}  // namespace

BankHistory::BankHistory(fs::path folder, Limits limits, ProblemSink onProblem)
    : folder_(std::move(folder)), limits_(limits), onProblem_(std::move(onProblem)) {}

// XDG_STATE_HOME is used only when it is an absolute path. Without HOME, the folder is relative to
// the working directory.
fs::path BankHistory::defaultFolder() {
#ifdef _WIN32
  if (const char* local = std::getenv("LOCALAPPDATA"); local != nullptr && *local != 0)
    return pathFromText(local) / "corvantide" / "history";
#endif
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/')
    return pathFromText(state) / "corvantide" / "history";
  const char* home = std::getenv("HOME");
  return pathFromText(home != nullptr ? home : ".") / ".local" / "state" / "corvantide" / "history";
}

// The canonical path gives each bank file one history folder however it is spelled or linked. If
// canonicalising fails, the normalised absolute path is used instead. The folder name is the MD5
// hex digest of that text.
fs::path BankHistory::folderOf(const fs::path& bank) const {
  std::error_code error;
  auto full = fs::weakly_canonical(fs::absolute(bank, error), error);
  if (error) full = fs::absolute(bank, error).lexically_normal();
  const auto text = textOf(full);
  return folder_ / juce::MD5(text.data(), text.size()).toHexString().toStdString();
}

// The problem is said at most once per history object. It always returns false, so callers can
// return its result.
bool BankHistory::fail(const std::string& what) {
  if (!problemSaid_ && onProblem_) onProblem_("The history of bank files cannot be kept: " + what);
  problemSaid_ = true;
  return false;
}

bool BankHistory::keep(const fs::path& bank, const ChangeNote& note, int position, int newest) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto bankFolder = folderOf(bank);
  std::error_code error;
  fs::create_directories(bankFolder, error);
  if (error) return fail(textOf(bankFolder) + ": " + error.message());
  auto index = readIndex(bankFolder);
  // A note id of 0 never matches, so only writes that carry the same nonzero id as the newest
  // version are merged.
  if (note.id != 0 && !index.list.empty() && index.list.back().changeId == note.id) return true;

  HistoryVersion v;
  v.number = index.next++;
  const auto kept = versionFile(bankFolder, v.number);
  // Every writer of bank files replaces the file by renaming a new one over
  // it, so the old content can stay where it is: the version is a second
  // name for it, and no byte is written. Where that is not possible (another
  // file system), it is copied.
  const auto file = followLinks(bank);
  // A hard link is kept only when the bank is a regular file; its size comes from the link itself.
  if (fs::create_hard_link(file, kept, error); !error && fs::is_regular_file(file, error) && !error) {
    v.size = static_cast<int64_t>(fs::file_size(kept, error));
  } else {
    // Removes a link that may have been made to something that is not a regular file before
    // copying instead.
    fs::remove(kept, error);
    std::vector<uint8_t> bytes;
    FileReadError readError;
    const bool there = readRegularFile(bank, static_cast<size_t>(kMaxBankFileBytes), bytes, readError);
    // A bank file that does not exist yet is still kept, as an empty file with size -1. Any other
    // read failure stops the keep.
    if (!there && !readError.missing) return fail(textOf(bank) + ": " + readError.reason);
    if (!writeWhole(kept, bytes.data(), bytes.size())) return fail(textOf(kept) + ": cannot be written");
    v.size = there ? static_cast<int64_t>(bytes.size()) : -1;
  }
  // Stamps increase strictly within this process: a last stamp of 1000 and a clock reading 1000
  // give 1001.
  v.timeMs = lastTimeMs_ = std::max<int64_t>(juce::Time::currentTimeMillis(), lastTimeMs_ + 1);
  // For an ordinary change (-1), position and newest both become the version's own number.
  v.position = position >= 0 ? position : v.number;
  v.newest = newest >= 0 ? newest : v.number;
  v.changeId = note.id;
  v.description = note.description.empty() ? std::string("change") : oneLine(note.description);
  index.bankPath = oneLine(textOf(fs::absolute(bank, error)));
  const int64_t added = keptBytes(v);
  index.list.push_back(std::move(v));
  // Excess versions are dropped before the index is written, so the index never lists a dropped
  // file.
  const int64_t dropped = dropOldest(bankFolder, index.list);
  if (!writeIndex(bankFolder, index)) return fail(textOf(bankFolder / kIndexName) + ": cannot be written");
  // The running total moves by the bytes added minus the bytes dropped. A full recount happens
  // when no total is known yet, when the total passes the bound, or after every kRecountEvery
  // changes.
  if (total_) *total_ += added - dropped;
  if (!total_ || *total_ > limits_.totalBytes || ++changesSinceCount_ >= kRecountEvery) keepTotalBound();
  return true;
}

// At least one version is always kept, even when versionsPerFile is below 1. With a limit of 100
// and 101 listed versions, one file, the oldest, is removed.
int64_t BankHistory::dropOldest(const fs::path& bankFolder, std::vector<HistoryVersion>& list) const {
  std::error_code ignored;
  int64_t dropped = 0;
  while (static_cast<int>(list.size()) > std::max(limits_.versionsPerFile, 1)) {
    fs::remove(versionFile(bankFolder, list.front().number), ignored);
    dropped += keptBytes(list.front());
    list.erase(list.begin());
  }
  return dropped;
}

// Recounts every bank folder's index from disk, then removes the single oldest version across all
// files until the total fits. Only the indexes that lost versions are rewritten.
void BankHistory::keepTotalBound() {
  struct Kept {
    fs::path folder;
    Index index;
  };
  std::vector<Kept> all;
  int64_t total = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_directory(error)) continue;
    Kept kept{it->path(), readIndex(it->path())};
    for (const auto& v : kept.index.list) total += keptBytes(v);
    all.push_back(std::move(kept));
  }
  std::vector<Kept*> changed;
  // The front of each list is its oldest version, so comparing the fronts finds the oldest
  // overall.
  while (total > limits_.totalBytes) {
    Kept* oldest = nullptr;
    for (auto& kept : all)
      if (!kept.index.list.empty() &&
          (oldest == nullptr || kept.index.list.front().timeMs < oldest->index.list.front().timeMs))
        oldest = &kept;
    if (oldest == nullptr) break;
    total -= keptBytes(oldest->index.list.front());
    fs::remove(versionFile(oldest->folder, oldest->index.list.front().number), error);
    oldest->index.list.erase(oldest->index.list.begin());
    if (std::find(changed.begin(), changed.end(), oldest) == changed.end()) changed.push_back(oldest);
  }
  for (auto* kept : changed) writeIndex(kept->folder, kept->index);
  total_ = total;
  changesSinceCount_ = 0;
}

// Reading the newest version and writing it back through a temporary file and rename gives it
// bytes of its own, no longer shared with the bank file.
void BankHistory::separateNewest(const fs::path& bank) const {
  const auto bankFolder = folderOf(bank);
  const auto list = readIndex(bankFolder).list;
  if (list.empty()) return;
  const auto kept = versionFile(bankFolder, list.back().number);
  std::error_code error;
  // A link count below 2 means the version is already a separate copy.
  if (fs::hard_link_count(kept, error) < 2 || error) return;
  std::vector<uint8_t> bytes;
  FileReadError readError;
  if (readRegularFile(kept, static_cast<size_t>(kMaxBankFileBytes), bytes, readError))
    writeWhole(kept, bytes.data(), bytes.size());
}

std::vector<HistoryVersion> BankHistory::versions(const fs::path& bank) const {
  return readIndex(folderOf(bank)).list;
}

std::optional<HistoryVersion> BankHistory::version(const fs::path& bank, int number) const {
  for (auto& v : versions(bank))
    if (v.number == number) return v;
  return std::nullopt;
}

// A size of -1 gives an empty vector, while a missing or size-mismatched version file gives
// nullopt.
std::optional<std::vector<uint8_t>> BankHistory::content(const fs::path& bank, int number) const {
  const auto v = version(bank, number);
  if (!v) return std::nullopt;
  std::vector<uint8_t> bytes;
  if (v->size < 0) return bytes;
  FileReadError error;
  if (!readRegularFile(versionFile(folderOf(bank), number), static_cast<size_t>(kMaxBankFileBytes), bytes,
                       error) ||
      static_cast<int64_t>(bytes.size()) != v->size)
    return std::nullopt;
  return bytes;
}

BankHistory* installedBankHistory() {
  return installed.load();
}

void installBankHistory(BankHistory* history) {
  installed.store(history);
}

}  // namespace corvantide
