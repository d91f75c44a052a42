// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/NameIndex.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "files/FileReplacement.h"
#include "files/PathNames.h"
#include "files/RegularFile.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankHistory.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/MultiCorvaDat.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

// No index of ours comes near this; a larger file is not read.
constexpr size_t kMaxIndexBytes = size_t{1} << 30;

bool isBankFile(const fs::path& path) {
  return hasFileExtension(path, kSingleBankExtension) || hasFileExtension(path, kMultiBankExtension);
}

struct Seen {
  std::string path;
  // The path with its separators as the lowest byte: ordered as the paths'
  // parts are, with a comparison of bytes.
  std::string order;
  int64_t size = 0;
  int64_t modified = 0;
};

// A file's path, size and modification time, with one look at the file
// where the system allows it.
bool stamp(const fs::directory_entry& entry, Seen& file) {
  file.path = textOf(entry.path());
  file.order = file.path;
  std::replace(file.order.begin(), file.order.end(), static_cast<char>(fs::path::preferred_separator), '\0');
#ifdef _WIN32
  std::error_code error;
  file.size = static_cast<int64_t>(entry.file_size(error));
  file.modified = static_cast<int64_t>(entry.last_write_time(error).time_since_epoch().count());
  return !error;
#else
  struct stat status {};
  if (::stat(entry.path().c_str(), &status) != 0) return false;
  file.size = static_cast<int64_t>(status.st_size);
  file.modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return true;
#endif
}

}  // namespace

NameIndex::NameIndex(fs::path file) : file_(std::move(file)) {}

fs::path NameIndex::defaultFile() {
  return BankHistory::defaultFolder().parent_path() / "name-index";
}

NameTable NameIndex::load() const {
  FileReadError error;
  if (file_.empty()) return {};
  auto table = NameTable::fromFile(mapRegularFile(file_, kMaxIndexBytes, error));
  return table ? std::move(*table) : NameTable();  // a damaged index: every bank is read again
}

NameTable NameIndex::scan(const fs::path& root, ScanCounts* counts, const std::atomic<bool>* stop) {
  ScanCounts local;
  auto& tally = counts != nullptr ? *counts : local;
  tally = {};
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };

  std::vector<Seen> seen;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    if (stopped()) return {};
    std::error_code typeError;
    if (!isBankFile(it->path()) || !it->is_regular_file(typeError)) continue;
    Seen file;
    if (stamp(*it, file)) seen.push_back(std::move(file));
  }
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.order < b.order; });

  auto known = load();
  std::unordered_map<std::string_view, size_t> byPath;
  byPath.reserve(known.bankCount());
  for (size_t b = 0; b < known.bankCount(); ++b) byPath.emplace(known.bank(b).path, b);

  // Which banks the index holds as they are; when that is all of them, in
  // the same order, the index read is the answer.
  constexpr size_t kNotKnown = static_cast<size_t>(-1);
  std::vector<size_t> sameAs(seen.size(), kNotKnown);
  bool changed = seen.size() != known.bankCount();
  for (size_t i = 0; i < seen.size(); ++i) {
    if (const auto found = byPath.find(seen[i].path); found != byPath.end()) {
      const auto bank = known.bank(found->second);
      if (bank.size == seen[i].size && bank.modified == seen[i].modified) sameAs[i] = found->second;
    }
    changed = changed || sameAs[i] != i;
  }
  if (!changed) {
    for (size_t i = 0; i < seen.size(); ++i) ++(known.bank(i).readable ? tally.known : tally.unreadable);
    return known;
  }

  NameTableBuilder table;
  auto single = std::make_unique<CorvaDat>();
  auto multi = std::make_unique<MultiCorvaDat>();
  for (size_t i = 0; i < seen.size(); ++i) {
    if (stopped()) return {};
    const auto& file = seen[i];
    if (sameAs[i] != kNotKnown) {
      table.copyBank(known, sameAs[i]);
      ++(known.bank(sameAs[i]).readable ? tally.known : tally.unreadable);
      continue;
    }
    const auto& path = file.path;
    const bool isMulti = hasFileExtension(pathFromText(path), kMultiBankExtension);
    single->clear();
    multi->clear();
    if (!(isMulti ? readMultiBankFile(*multi, path) : readSingleBankFile(*single, path))) {
      // Kept as unreadable, so that it is not read again until it changes.
      table.addUnreadable(path, file.size, file.modified);
      ++tally.unreadable;
      continue;
    }
    table.addBank(path, file.size, file.modified, isMulti ? printOf(*multi, path) : printOf(*single, path));
    ++tally.read;
  }
  auto result = table.finish();
  if (!file_.empty()) {
    // The find box and the tooltips scan on threads of their own, and a
    // process's temporary files are named after the process alone.
    static std::mutex writing;
    const std::lock_guard<std::mutex> lock(writing);
    fs::create_directories(file_.parent_path(), error);
    replaceFileWith(file_, result.bytes().data(), result.bytes().size());
  }
  return result;
}

}  // namespace corvantide
