// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankArchive.h"

#include <optional>
#include <string_view>

#include "base/LittleEndian.h"
#include "files/FileReplacement.h"
#include "files/PathNames.h"
#include "files/RegularFile.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/MultiCorvaDat.h"

namespace corvantide {
namespace {

// Record bytes are not text of any encoding; each byte becomes one character.
juce::String bytesAsText(const std::string& bytes) {
  juce::String text;
  for (char c : bytes) text += static_cast<juce::juce_wchar>(static_cast<uint8_t>(c));
  return text;
}

// Names go into entry names as they are, except that a path divider would turn
// the entry into a path that unpacking tools follow.
juce::String entryNamePart(const std::string& name) {
  return bytesAsText(name).replaceCharacters("/\\", "__");
}

juce::String slotDigits(int slot) {
  return juce::String::toHexString(slot).paddedLeft('0', 2);
}

std::optional<int> parseSlotDigits(std::string_view text, size_t at) {
  if (text.size() < at + 2) return std::nullopt;
  const auto high = juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(text[at]));
  const auto low = juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(text[at + 1]));
  if (high < 0 || low < 0) return std::nullopt;
  const int slot = high * 16 + low;
  if (!isValidSlot(slot)) return std::nullopt;
  return slot;
}

// The entry's name as the bytes stored in the archive. Names from outside need
// not be valid UTF-8, so they are only ever looked at byte by byte.
std::string_view entryName(juce::ZipFile& archive, int index) {
  return std::string_view(archive.getEntry(index)->filename.toRawUTF8());
}

void addPatchEntry(juce::ZipFile::Builder& archive, const juce::String& name, const PatchSlot& slot) {
  addArchiveEntry(archive, name, slot.data.data(), static_cast<size_t>(slot.length));
}

juce::String indexDocument(const CorvaDat& bank) {
  juce::XmlElement list("list");
  for (int i = 0; i < kSlotCount; ++i) {
    if (!bank.isPresent(i)) continue;
    auto* patch = list.createNewChildElement("patch");
    patch->setAttribute("name", slotDigits(i) + bytesAsText(bank.getName(i)));
    patch->setAttribute("id", juce::String(i));
  }
  return list.toString();
}

template <typename Use>
bool withArchive(const void* data, size_t size, const Use& use) {
  juce::MemoryInputStream stream(data, size, false);
  juce::ZipFile archive(stream);
  return use(archive);
}

}  // namespace

void addArchiveEntry(juce::ZipFile::Builder& archive, const juce::String& name, const void* data,
                     size_t size) {
  archive.addEntry(new juce::MemoryInputStream(data, size, true), 0, name, juce::Time(0));
}

void addSingleBankEntries(juce::ZipFile::Builder& archive, const CorvaDat& bank, const juce::String& folder) {
  for (int i = 0; i < kSlotCount; ++i) {
    if (!bank.isPresent(i)) continue;
    addPatchEntry(archive, folder + slotDigits(i) + entryNamePart(bank.getName(i)) + ".patch",
                  bank.slotAt(i));
  }
  const auto index = indexDocument(bank);
  addArchiveEntry(archive, folder + "list.xml", index.toRawUTF8(), index.getNumBytesAsUTF8());
}

void addMultiBankEntries(juce::ZipFile::Builder& archive, const MultiCorvaDat& bank,
                         const juce::String& folder) {
  for (int i = 0; i < kSlotCount; ++i) {
    const auto digits = slotDigits(i);
    if (bank.upperBank().isPresent(i))
      addPatchEntry(archive, folder + "U_" + digits + entryNamePart(bank.getUpperName(i)) + ".patch",
                    bank.upperBank().slotAt(i));
    if (bank.lowerBank().isPresent(i))
      addPatchEntry(archive, folder + "L_" + digits + entryNamePart(bank.getLowerName(i)) + ".patch",
                    bank.lowerBank().slotAt(i));
    if (bank.isRecordPresent(i)) {
      const auto& record = bank.slotAt(i);
      addArchiveEntry(archive, folder + "M_" + digits + entryNamePart(bank.getName(i)) + ".patch",
                      record.data.data(), static_cast<size_t>(record.length));
    }
  }
}

juce::MemoryBlock serialiseArchive(const juce::ZipFile::Builder& archive) {
  juce::MemoryOutputStream out;
  archive.writeToStream(out, nullptr);
  return out.getMemoryBlock();
}

EntryRead readEntryLimited(juce::ZipFile& archive, int index, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  std::unique_ptr<juce::InputStream> stream(archive.createStreamForEntry(index));
  if (stream == nullptr) return EntryRead::Unreadable;
  uint8_t buffer[4096];
  for (;;) {
    const int got = stream->read(buffer, static_cast<int>(sizeof(buffer)));
    if (got <= 0) return EntryRead::Whole;
    out.insert(out.end(), buffer, buffer + got);
    if (out.size() > limit) return EntryRead::TooLarge;
  }
}

bool isWholeArchive(const void* data, size_t size, juce::ZipFile& archive) {
  // The end record: its signature, searched from the end as the reader does,
  // and the number of entries at its byte 10.
  constexpr size_t kEndRecord = 22;
  constexpr size_t kSearched = 1024 * 1024;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (size < kEndRecord) return false;
  const size_t lowest = size > kSearched + kEndRecord ? size - kSearched - kEndRecord : 0;
  for (size_t at = size - kEndRecord + 1; at-- > lowest;) {
    if (bytes[at] != 0x50 || bytes[at + 1] != 0x4B || bytes[at + 2] != 0x05 || bytes[at + 3] != 0x06)
      continue;
    const int listed = ReadLe16(bytes + at + 10);
    return listed == archive.getNumEntries();
  }
  return false;
}

bool readSingleBankEntries(juce::ZipFile& archive, CorvaDat& bank, const juce::String& folder) {
  std::vector<uint8_t> content;
  const std::string prefix = folder.toStdString();
  bool whole = true;
  for (int i = 0; i < archive.getNumEntries(); ++i) {
    const auto name = entryName(archive, i);
    if (!name.starts_with(prefix)) continue;
    const auto slot = parseSlotDigits(name, prefix.size());
    if (!slot) continue;
    const auto read = readEntryLimited(archive, i, static_cast<size_t>(bank.capacity()), content);
    whole = whole && read != EntryRead::Unreadable;
    if (read != EntryRead::Whole || content.empty()) continue;
    bank.fillSlot(*slot, content.data(), static_cast<int>(content.size()));
  }
  return whole;
}

bool readMultiBankEntries(juce::ZipFile& archive, MultiCorvaDat& bank, const juce::String& folder) {
  std::vector<uint8_t> content;
  const std::string prefix = folder.toStdString();
  bool whole = true;
  for (int i = 0; i < archive.getNumEntries(); ++i) {
    const auto name = entryName(archive, i);
    if (!name.starts_with(prefix)) continue;
    const auto slot = parseSlotDigits(name, prefix.size() + 2);
    if (!slot) continue;
    const auto tag = name.substr(prefix.size(), 2);
    CorvaDat* part = tag == "U_" ? &bank.upperBank() : tag == "L_" ? &bank.lowerBank() : nullptr;
    if (part == nullptr && tag != "M_") continue;
    const size_t limit = static_cast<size_t>(part != nullptr ? part->capacity() : kMultiRecordCapacity);
    const auto read = readEntryLimited(archive, i, limit, content);
    whole = whole && read != EntryRead::Unreadable;
    if (read != EntryRead::Whole || content.empty()) continue;
    if (part != nullptr)
      part->fillSlot(*slot, content.data(), static_cast<int>(content.size()));
    else
      bank.fillRecord(*slot, content.data(), static_cast<int>(content.size()));
  }
  return whole;
}

bool readSingleBankBytes(CorvaDat& bank, const void* data, size_t size) {
  return withArchive(data, size, [&](juce::ZipFile& archive) {
    return isWholeArchive(data, size, archive) && readSingleBankEntries(archive, bank);
  });
}

bool readMultiBankBytes(MultiCorvaDat& bank, const void* data, size_t size) {
  return withArchive(data, size, [&](juce::ZipFile& archive) {
    return isWholeArchive(data, size, archive) && readMultiBankEntries(archive, bank);
  });
}

namespace {

template <typename Bank, typename ReadBytes>
bool readBankFile(Bank& bank, const std::string& path, std::string* reason, ReadBytes readBytes) {
  std::vector<uint8_t> bytes;
  FileReadError error;
  if (!readRegularFile(pathFromText(path), kMaxBankFileBytes, bytes, error)) {
    if (error.missing) return true;
    if (reason != nullptr) *reason = error.reason;
    return false;
  }
  if (readBytes(bank, bytes.data(), bytes.size())) return true;
  bank.clear();
  if (reason != nullptr) *reason = "not a bank file (no whole archive)";
  return false;
}

}  // namespace

bool readSingleBankFile(CorvaDat& bank, const std::string& path, std::string* reason) {
  return readBankFile(bank, path, reason, readSingleBankBytes);
}

bool readMultiBankFile(MultiCorvaDat& bank, const std::string& path, std::string* reason) {
  return readBankFile(bank, path, reason, readMultiBankBytes);
}

bool writeSingleBankFile(const CorvaDat& bank, const std::string& path, std::string* reason) {
  juce::ZipFile::Builder archive;
  addSingleBankEntries(archive, bank);
  const auto bytes = serialiseArchive(archive);
  return replaceFileWith(pathFromText(path), bytes.getData(), bytes.getSize(), reason);
}

bool writeMultiBankFile(const MultiCorvaDat& bank, const std::string& path, std::string* reason) {
  juce::ZipFile::Builder archive;
  addMultiBankEntries(archive, bank);
  const auto bytes = serialiseArchive(archive);
  return replaceFileWith(pathFromText(path), bytes.getData(), bytes.getSize(), reason);
}

bool createEmptyBankFile(const std::string& path, std::string* reason) {
  // The new bank replaces an existing file whole; a path of any other type is
  // left alone rather than deleted.
  if (hasFileExtension(pathFromText(path), kMultiBankExtension))
    return writeMultiBankFile(MultiCorvaDat(), path, reason);
  if (hasFileExtension(pathFromText(path), kSingleBankExtension))
    return writeSingleBankFile(CorvaDat(), path, reason);
  if (reason != nullptr) *reason = "not a bank file name (.corva or .corvamulti)";
  return false;
}

}  // namespace corvantide
