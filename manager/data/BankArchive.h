// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bank files (.corva, .corvamulti) as ZIP archives of stored entries, one per
// filled slot, and the pieces that other archives (the backup) reuse: the
// entry writer and the per-bank entry writers and readers under a folder.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

#include "manager/data/ChangeNote.h"

namespace corvantide {

class CorvaDat;
class MultiCorvaDat;

inline constexpr const char* kSingleBankExtension = ".corva";
inline constexpr const char* kMultiBankExtension = ".corvamulti";
inline constexpr const char* kSingleBankMask = "*.corva";
inline constexpr const char* kMultiBankMask = "*.corvamulti";
// No genuine bank file comes near this; larger files are not read at all.
inline constexpr int64_t kMaxBankFileBytes = 16 * 1024 * 1024;

// The entry writer: one stored entry with the modification time 0.
void addArchiveEntry(juce::ZipFile::Builder& archive, const juce::String& name, const void* data,
                     size_t size);

// "%02x%s.patch" per present slot, then "list.xml"; `folder` (such as "A/")
// is put in front of every entry name.
void addSingleBankEntries(juce::ZipFile::Builder& archive, const CorvaDat& bank,
                          const juce::String& folder = {});
// "U_%02x%s.patch", "L_%02x%s.patch", "M_%02x%s.patch" per slot, each part
// only when present.
void addMultiBankEntries(juce::ZipFile::Builder& archive, const MultiCorvaDat& bank,
                         const juce::String& folder = {});

juce::MemoryBlock serialiseArchive(const juce::ZipFile::Builder& archive);

// Fill the bank from the entries under `folder`; other entries are skipped.
// No entry is trusted for its size: one larger than the slot is skipped.
// False when an entry that names a slot cannot be read at all.
bool readSingleBankEntries(juce::ZipFile& archive, CorvaDat& bank, const juce::String& folder = {});
bool readMultiBankEntries(juce::ZipFile& archive, MultiCorvaDat& bank, const juce::String& folder = {});

enum class EntryRead { Whole, TooLarge, Unreadable };
// Reads at most `limit` bytes of an entry.
EntryRead readEntryLimited(juce::ZipFile& archive, int index, size_t limit, std::vector<uint8_t>& out);

// Whether the bytes are one whole ZIP archive: its end record is there and
// lists as many entries as the archive shows (a cut file has no end record).
bool isWholeArchive(const void* data, size_t size, juce::ZipFile& archive);

// Whole bank files. Reading is true when the file was read, or when nothing is
// at the path (an empty bank); false with the reason for anything that cannot
// be read whole as a bank file: not a regular file, larger than
// kMaxBankFileBytes, not a whole archive, an entry that cannot be read. The
// bytes readers are false for the last two.
bool readSingleBankFile(CorvaDat& bank, const std::string& path, std::string* reason = nullptr);
bool readMultiBankFile(MultiCorvaDat& bank, const std::string& path, std::string* reason = nullptr);
bool readSingleBankBytes(CorvaDat& bank, const void* data, size_t size);
bool readMultiBankBytes(MultiCorvaDat& bank, const void* data, size_t size);
// The writers replace the file through a temporary file (FileReplacement.h);
// false with the reason when it could not be written. The installed history
// (BankHistory.h) first keeps what the file held, described by `note`.
bool writeSingleBankFile(const CorvaDat& bank, const std::string& path, std::string* reason = nullptr,
                         const ChangeNote& note = {});
bool writeMultiBankFile(const MultiCorvaDat& bank, const std::string& path, std::string* reason = nullptr,
                        const ChangeNote& note = {});
// Every write of a bank file ends here: the history, then the replacement.
bool writeBankFileBytes(const std::string& path, const void* data, size_t size, std::string* reason,
                        const ChangeNote& note);

}  // namespace corvantide
