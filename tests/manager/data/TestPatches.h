// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the data-layer tests: patch bytes with a name, and a
// scratch folder.

#include <juce_core/juce_core.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "manager/data/CorvaDat.h"
#include "manager/data/MultiCorvaDat.h"

namespace corvantide::testkit {

// A patch record of `length` bytes with `name` at offset 5 and a filler byte.
inline std::vector<uint8_t> makePatch(const std::string& name, int length = 64, uint8_t filler = 0xA5) {
  std::vector<uint8_t> bytes(static_cast<size_t>(length), filler);
  for (size_t i = 0; i <= kNameLength && kPatchNameOffset + i < bytes.size(); ++i)
    bytes[kPatchNameOffset + i] = 0;
  for (size_t i = 0; i < name.size() && kPatchNameOffset + i < bytes.size(); ++i)
    bytes[kPatchNameOffset + i] = static_cast<uint8_t>(name[i]);
  return bytes;
}

inline std::vector<uint8_t> makeMultiRecord(const std::string& name, int length = 40) {
  std::vector<uint8_t> bytes(static_cast<size_t>(length), 0x11);
  for (size_t i = 0; i <= kNameLength; ++i) bytes[kMultiNameOffset + i] = 0;
  for (size_t i = 0; i < name.size(); ++i) bytes[kMultiNameOffset + i] = static_cast<uint8_t>(name[i]);
  return bytes;
}

inline void putPatch(BankDatBase& bank, int slot, const std::string& name, int length = 64) {
  const auto bytes = makePatch(name, length);
  bank.setPatch(slot, bytes.data(), length);
}

// Fills a multi slot with "<name>" and parts "<name>-U" / "<name>-L".
inline void putMulti(MultiCorvaDat& bank, int slot, const std::string& name) {
  MultiPatchRecord record;
  const auto upper = makePatch(name + "-U", 50);
  const auto lower = makePatch(name + "-L", 60);
  const auto multi = makeMultiRecord(name);
  std::copy(upper.begin(), upper.end(), record.upper.begin());
  std::copy(lower.begin(), lower.end(), record.lower.begin());
  std::copy(multi.begin(), multi.end(), record.multi.begin());
  record.upperLength = 50;
  record.lowerLength = 60;
  record.multiLength = 40;
  bank.setMultiPatch(slot, record);
}

// The names of slots 0..count-1, "" for empty ones.
inline std::vector<std::string> namesOf(const BankDatBase& bank, int count = 8) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(bank.getName(i));
  return names;
}

// Names "p0", "p1", ... in slots 0..count-1.
inline void fillNumbered(BankDatBase& bank, int count) {
  for (int i = 0; i < count; ++i) putPatch(bank, i, "p" + std::to_string(i));
}

// A test-case label that reads well in test names: letters and digits, the rest as '_'.
inline std::string label(const std::string& text) {
  std::string out;
  for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

// A folder of its own for each test; tests run in parallel processes.
class ScratchFolder {
 public:
  ScratchFolder()
      : folder_(juce::File::getSpecialLocation(juce::File::tempDirectory)
                    .getChildFile("corvantide-test-" + juce::Uuid().toString())) {
    folder_.createDirectory();
  }
  ~ScratchFolder() { folder_.deleteRecursively(); }
  juce::File file(const std::string& name) const { return folder_.getChildFile(name); }
  std::string path(const std::string& name) const { return file(name).getFullPathName().toStdString(); }
  const juce::File& folder() const { return folder_; }

 private:
  juce::File folder_;
};

}  // namespace corvantide::testkit
