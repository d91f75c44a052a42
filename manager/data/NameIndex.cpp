// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/NameIndex.h"

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <memory>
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

constexpr char kMagic[8] = {'C', 'V', 'N', 'I', 'D', 'X', '1', '\n'};
// No index of ours comes near this; a larger file is not read.
constexpr size_t kMaxIndexBytes = size_t{512} * 1024 * 1024;

class Writer {
 public:
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
  }
  template <typename T>
  void value(T v) {
    bytes(&v, sizeof(v));
  }
  void text(const std::string& s) {
    value(static_cast<uint32_t>(s.size()));
    bytes(s.data(), s.size());
  }
  std::vector<uint8_t> out;
};

// Reads what Writer wrote; any read past the end marks the whole index bad.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& in) : in_(in) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ >= in_.size(); }
  template <typename T>
  T value() {
    T v{};
    if (!take(sizeof(v))) return v;
    std::memcpy(&v, in_.data() + at_ - sizeof(v), sizeof(v));
    return v;
  }
  std::string text() {
    const auto size = value<uint32_t>();
    if (!take(size)) return {};
    return std::string(reinterpret_cast<const char*>(in_.data()) + at_ - size, size);
  }

 private:
  bool take(size_t size) {
    if (!ok_ || in_.size() - at_ < size) return ok_ = false;
    at_ += size;
    return true;
  }
  const std::vector<uint8_t>& in_;
  size_t at_ = 0;
  bool ok_ = true;
};

bool isBankFile(const fs::path& path) {
  return hasFileExtension(path, kSingleBankExtension) || hasFileExtension(path, kMultiBankExtension);
}

}  // namespace

NameIndex::NameIndex(fs::path file) : file_(std::move(file)) {}

fs::path NameIndex::defaultFile() {
  return BankHistory::defaultFolder().parent_path() / "name-index";
}

std::unordered_map<std::string, IndexedBank> NameIndex::load() const {
  std::unordered_map<std::string, IndexedBank> banks;
  std::vector<uint8_t> bytes;
  FileReadError error;
  if (file_.empty() || !readRegularFile(file_, kMaxIndexBytes, bytes, error) ||
      bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
    return banks;
  bytes.erase(bytes.begin(), bytes.begin() + sizeof(kMagic));
  Reader in(bytes);
  while (in.ok() && !in.atEnd()) {
    // Made where it stays: a bank's print is a few kilobytes.
    const auto path = in.text();
    auto& bank = banks[path];
    bank.path = path;
    bank.size = in.value<int64_t>();
    bank.modified = in.value<int64_t>();
    bank.print.label = bank.path;
    bank.print.multi = in.value<uint8_t>() != 0;
    const int count = in.value<uint8_t>() + 1;
    for (int i = 0; i < count && in.ok(); ++i) {
      const int slot = in.value<uint8_t>();
      const auto sound = in.value<uint64_t>();
      auto name = in.text();
      if (!isValidSlot(slot)) return {};  // damaged: read every bank again
      if (sound != 0) bank.print.slots[slot] = {true, std::move(name), sound};
    }
  }
  if (!in.ok()) banks.clear();
  return banks;
}

bool NameIndex::save(const std::vector<IndexedBank>& banks) const {
  if (file_.empty()) return false;
  Writer out;
  out.bytes(kMagic, sizeof(kMagic));
  for (const auto& bank : banks) {
    out.text(bank.path);
    out.value(bank.size);
    out.value(bank.modified);
    out.value(static_cast<uint8_t>(bank.print.multi ? 1 : 0));
    std::vector<int> filled;
    for (int slot = 0; slot < kSlotCount; ++slot)
      if (bank.print.slots[slot].filled) filled.push_back(slot);
    // An empty bank is written as one empty slot 0 (a count of 1 - 1 = 0 would not fit).
    if (filled.empty()) filled.push_back(-1);
    out.value(static_cast<uint8_t>(filled.size() - 1));
    for (int slot : filled) {
      const bool none = slot < 0;
      out.value(static_cast<uint8_t>(none ? 0 : slot));
      out.value(none ? uint64_t{0} : bank.print.slots[slot].sound);
      out.text(none ? std::string() : bank.print.slots[slot].name);
    }
  }
  std::error_code error;
  fs::create_directories(file_.parent_path(), error);
  return replaceFileWith(file_, out.out.data(), out.out.size());
}

std::vector<IndexedBank> NameIndex::scan(const fs::path& root, ScanCounts* counts) {
  ScanCounts local;
  auto& tally = counts != nullptr ? *counts : local;
  tally = {};
  auto known = load();

  // The files first, sorted by path: the banks, each a few kilobytes, are
  // then made in their order and never moved.
  struct Seen {
    fs::path path;
    int64_t size;
    int64_t modified;
  };
  std::vector<Seen> seen;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    std::error_code statError;
    if (!isBankFile(it->path()) || !it->is_regular_file(statError)) continue;
    const auto size = static_cast<int64_t>(it->file_size(statError));
    const auto modified = static_cast<int64_t>(it->last_write_time(statError).time_since_epoch().count());
    if (!statError) seen.push_back({it->path(), size, modified});
  }
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.path < b.path; });

  std::vector<IndexedBank> banks;
  banks.reserve(seen.size());
  bool changed = false;
  auto single = std::make_unique<CorvaDat>();
  auto multi = std::make_unique<MultiCorvaDat>();
  for (const auto& file : seen) {
    IndexedBank bank;
    bank.path = textOf(file.path);
    bank.size = file.size;
    bank.modified = file.modified;
    if (const auto found = known.find(bank.path);
        found != known.end() && found->second.size == bank.size && found->second.modified == bank.modified) {
      banks.push_back(std::move(found->second));
      ++tally.known;
      continue;
    }
    changed = true;
    const bool isMulti = hasFileExtension(file.path, kMultiBankExtension);
    single->clear();
    multi->clear();
    const bool read = isMulti ? readMultiBankFile(*multi, bank.path) : readSingleBankFile(*single, bank.path);
    if (!read) {
      ++tally.unreadable;
      continue;
    }
    bank.print = isMulti ? printOf(*multi, bank.path) : printOf(*single, bank.path);
    banks.push_back(std::move(bank));
    ++tally.read;
  }
  if (changed || banks.size() != known.size()) save(banks);
  return banks;
}

}  // namespace corvantide
