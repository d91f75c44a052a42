// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankArchive.h"

#include <functional>
#include <optional>
#include <string_view>

#include "base/LittleEndian.h"
#include "files/FileReplacement.h"
#include "files/PathNames.h"
#include "files/RegularFile.h"
#include "manager/data/BankHistory.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/MultiCorvaDat.h"

namespace corvantide {
namespace {

// Record bytes are not text of any encoding; each byte becomes one character.
juce::String bytesAsText(const std::string& bytes) {
  // Byte to code point, one to one: byte 0xE9 becomes U+00E9, so every byte survives, though
  // toRawUTF8 later writes that one as two bytes.
  juce::String text;
  for (char c : bytes) text += static_cast<juce::juce_wchar>(static_cast<uint8_t>(c));
  return text;
}

// Names go into entry names as they are, except that a path divider would turn
// the entry into a path that unpacking tools follow.
juce::String entryNamePart(const std::string& name) {
  // A name "Pad/Lead" gives "Pad_Lead". Every other character, control bytes included, stays.
  return bytesAsText(name).replaceCharacters("/\\", "__");
}

// Two lowercase hex digits: slot 10 gives "0a", slot 3 gives "03".
juce::String slotDigits(int slot) {
  return juce::String::toHexString(slot).paddedLeft('0', 2);
}

// Reads two hex digits of either case at `at`, so "0a" and "0A" both give 10. A name too short, a
// non-hex character or a slot isValidSlot refuses gives none.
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
  // The view points into the archive's own entry, so it lasts only as long as the archive.
  return std::string_view(archive.getEntry(index)->filename.toRawUTF8());
}

void addPatchEntry(juce::ZipFile::Builder& archive, const juce::String& name, const PatchSlot& slot) {
  addArchiveEntry(archive, name, slot.data.data(), static_cast<size_t>(slot.length));
}

juce::String indexDocument(const CorvaDat& bank) {
  // Lists present slots in order. Slot 10 named "Bell" gives name "0aBell" and id "10".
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
  // The stream reads the caller's bytes without copying them. That holds because data outlives the
  // archive, which lives only inside this call.
  juce::MemoryInputStream stream(data, size, false);
  juce::ZipFile archive(stream);
  return use(archive);
}

}  // namespace

void addArchiveEntry(juce::ZipFile::Builder& archive, const juce::String& name, const void* data,
                     size_t size) {
  // The stream keeps its own copy, so callers may pass temporaries such as the index text. Level 0
  // stores entries uncompressed, and the fixed time keeps the clock out of the archive bytes.
  archive.addEntry(new juce::MemoryInputStream(data, size, true), 0, name, juce::Time(0));
}

void addSingleBankEntries(juce::ZipFile::Builder& archive, const CorvaDat& bank, const juce::String& folder) {
  for (int i = 0; i < kSlotCount; ++i) {
    if (!bank.isPresent(i)) continue;
    // Folder, slot digits, divider-free name, ".patch": slot 3 named "Pad" under folder "B/" gives
    // "B/03Pad.patch".
    addPatchEntry(archive, folder + slotDigits(i) + entryNamePart(bank.getName(i)) + ".patch",
                  bank.slotAt(i));
  }
  const auto index = indexDocument(bank);
  // "list.xml" does not begin with two hex digits, so both readers skip it.
  addArchiveEntry(archive, folder + "list.xml", index.toRawUTF8(), index.getNumBytesAsUTF8());
}

void addMultiBankEntries(juce::ZipFile::Builder& archive, const MultiCorvaDat& bank,
                         const juce::String& folder) {
  for (int i = 0; i < kSlotCount; ++i) {
    const auto digits = slotDigits(i);
    // A slot gives up to three entries, tagged U_, L_ and M_. readMultiBankEntries maps the same
    // tags back.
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

// Reads 4 KiB at a time and stops once more than limit bytes arrived. An entry of exactly limit
// bytes is Whole; one of limit+1 is TooLarge. A read of zero or less ends the entry as Whole, so
// an empty entry gives Whole with out empty.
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
  // Searches at most the last 1 MiB plus one record. A smaller file is searched down to byte 0.
  const size_t lowest = size > kSearched + kEndRecord ? size - kSearched - kEndRecord : 0;
  // Starting one above size - 22 lets the post-decrement test size - 22 first, and the unsigned
  // counter stops at lowest without wrapping.
  for (size_t at = size - kEndRecord + 1; at-- > lowest;) {
    if (bytes[at] != 0x50 || bytes[at + 1] != 0x4B || bytes[at + 2] != 0x05 || bytes[at + 3] != 0x06)
      continue;
    const int listed = ReadLe16(bytes + at + 10);
    // The first signature found from the end decides. A count unlike JUCE's entry count means the
    // file is not whole.
    return listed == archive.getNumEntries();
  }
  return false;
}

namespace {

// Where the entry of one slot goes: how large it may be, and what takes it.
struct EntryDestination {
  size_t limit = 0;
  std::function<void(int slot, const uint8_t* data, int length)> fill;
};

// The one reading loop of both kinds of bank: every entry under `prefix`
// whose name carries a part tag of `tagLength` characters and then the slot
// digits goes where `destination` says for its tag (nowhere: skipped).
bool readBankEntries(
    juce::ZipFile& archive, const juce::String& folder, size_t tagLength,
    const std::function<std::optional<EntryDestination>(std::string_view tag)>& destination) {
  std::vector<uint8_t> content;
  const std::string prefix = folder.toStdString();
  bool whole = true;
  for (int i = 0; i < archive.getNumEntries(); ++i) {
    const auto name = entryName(archive, i);
    if (!name.starts_with(prefix)) continue;
    // The digits follow prefix and tag. With tag length 2, "B/U_0aX.patch" under "B/" gives tag
    // "U_" and slot 10. With length 0 the same entry fails, as 'U' is no hex digit.
    const auto slot = parseSlotDigits(name, prefix.size() + tagLength);
    if (!slot) continue;
    const auto to = destination(name.substr(prefix.size(), tagLength));
    if (!to) continue;
    const auto read = readEntryLimited(archive, i, to->limit, content);
    // Only an unreadable entry makes the result false. An oversized or empty entry is skipped and
    // its slot left untouched.
    whole = whole && read != EntryRead::Unreadable;
    if (read != EntryRead::Whole || content.empty()) continue;
    to->fill(*slot, content.data(), static_cast<int>(content.size()));
  }
  return whole;
}

EntryDestination slotsOf(CorvaDat& bank) {
  // The limit is the bank's capacity, so an entry larger than the bank can hold never reaches
  // fill.
  return {static_cast<size_t>(bank.capacity()),
          [&bank](int slot, const uint8_t* data, int length) { bank.fillSlot(slot, data, length); }};
}

}  // namespace

bool readSingleBankEntries(juce::ZipFile& archive, CorvaDat& bank, const juce::String& folder) {
  // Single-bank entries carry no tag, so each entry under folder that starts with slot digits goes
  // to the bank.
  return readBankEntries(archive, folder, 0, [&](std::string_view) { return std::optional(slotsOf(bank)); });
}

// A multi bank's entries name their part: "U_" and "L_" the two part banks,
// "M_" the multi record.
bool readMultiBankEntries(juce::ZipFile& archive, MultiCorvaDat& bank, const juce::String& folder) {
  return readBankEntries(archive, folder, 2, [&](std::string_view tag) -> std::optional<EntryDestination> {
    if (tag == "U_") return slotsOf(bank.upperBank());
    if (tag == "L_") return slotsOf(bank.lowerBank());
    if (tag == "M_")
      return EntryDestination{
          static_cast<size_t>(kMultiRecordCapacity),
          [&bank](int slot, const uint8_t* data, int length) { bank.fillRecord(slot, data, length); }};
    // Any other tag is skipped, not counted as an error.
    return std::nullopt;
  });
}

bool readSingleBankBytes(CorvaDat& bank, const void* data, size_t size) {
  return withArchive(data, size, [&](juce::ZipFile& archive) {
    // The end-record check comes first, so a cut-short file fills nothing.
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
    // A missing file is no error: the bank stays as it was and the result is true.
    if (error.missing) return true;
    if (reason != nullptr) *reason = error.reason;
    return false;
  }
  if (readBytes(bank, bytes.data(), bytes.size())) return true;
  // Clearing removes any slots filled before the read failed.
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

bool writeBankFileBytes(const std::string& path, const void* data, size_t size, std::string* reason,
                        const ChangeNote& note) {
  auto* history = installedBankHistory();
  // The history gets the file before it is replaced. If the replacement fails, separateNewest is
  // called for the same path.
  if (history != nullptr) history->keep(pathFromText(path), note);
  if (replaceFileWith(pathFromText(path), data, size, reason)) return true;
  if (history != nullptr) history->separateNewest(pathFromText(path));
  return false;
}

bool writeSingleBankFile(const CorvaDat& bank, const std::string& path, std::string* reason,
                         const ChangeNote& note) {
  juce::ZipFile::Builder archive;
  addSingleBankEntries(archive, bank);
  const auto bytes = serialiseArchive(archive);
  return writeBankFileBytes(path, bytes.getData(), bytes.getSize(), reason, note);
}

bool writeMultiBankFile(const MultiCorvaDat& bank, const std::string& path, std::string* reason,
                        const ChangeNote& note) {
  juce::ZipFile::Builder archive;
  addMultiBankEntries(archive, bank);
  const auto bytes = serialiseArchive(archive);
  return writeBankFileBytes(path, bytes.getData(), bytes.getSize(), reason, note);
}

}  // namespace corvantide
