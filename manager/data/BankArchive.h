#pragma once
// Bank files (.corva, .corvamulti) as ZIP archives of stored entries, one per
// filled slot, and the pieces that other archives (the backup) reuse: the
// entry writer and the per-bank entry writers and readers under a folder.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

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
void readSingleBankEntries(juce::ZipFile& archive, CorvaDat& bank, const juce::String& folder = {});
void readMultiBankEntries(juce::ZipFile& archive, MultiCorvaDat& bank, const juce::String& folder = {});

// Reads at most `limit` bytes of an entry; false when the entry holds more
// (or cannot be opened).
bool readEntryLimited(juce::ZipFile& archive, int index, size_t limit, std::vector<uint8_t>& out);

// Whole bank files. The readers leave the bank empty for anything that is not
// a readable archive; the writers replace the file through a temporary file.
void readSingleBankFile(CorvaDat& bank, const std::string& path);
void readMultiBankFile(MultiCorvaDat& bank, const std::string& path);
void readSingleBankBytes(CorvaDat& bank, const void* data, size_t size);
void readMultiBankBytes(MultiCorvaDat& bank, const void* data, size_t size);
bool writeSingleBankFile(const CorvaDat& bank, const std::string& path);
bool writeMultiBankFile(const MultiCorvaDat& bank, const std::string& path);

// Reads a whole file of at most kMaxBankFileBytes into memory.
bool readWholeFile(const juce::File& file, juce::MemoryBlock& out);

// Saves an empty bank at the path in place of any file there, multi for
// ".corvamulti" and single for ".corva"; other paths are not touched.
// True when the path was not empty.
bool createEmptyBankFile(const std::string& path);

}  // namespace corvantide
