// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/FactoryDigests.h"

#include <juce_cryptography/juce_cryptography.h>

#include <sstream>

#include "files/RegularFile.h"
#include "manager/data/BankArchive.h"
#include "program/ProgramFiles.h"

namespace corvantide {
namespace {

// The table's read limit; a file larger than this gives an empty table, as an unreadable one does.
constexpr size_t kMaxTableBytes = 1024 * 1024;

// Only lower-case digits pass, so text is put through trimmedLower before this test.
bool isDigest(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Trims spaces, tabs, CR and LF at both ends and lowers ASCII letters only; for example " 9F0A\r"
// gives "9f0a", and an all-blank line gives an empty string.
std::string trimmedLower(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  std::string out = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

// Entries that are not digests are dropped, and repeats collapse into one entry of the set.
FactoryDigests::FactoryDigests(const std::vector<std::string>& digests) {
  for (const auto& d : digests) {
    const auto text = trimmedLower(d);
    if (isDigest(text)) digests_.insert(text);
  }
}

FactoryDigests FactoryDigests::loadFromFile(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  FileReadError error;
  if (!readRegularFile(file, kMaxTableBytes, bytes, error)) return {};
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  std::vector<std::string> digests;
  // Text from '#' on is cut off, so a comment-only line is left blank or whitespace and then fails
  // isDigest; the CR of a CR LF line is removed by trimmedLower.
  for (std::string line; std::getline(lines, line);) digests.push_back(line.substr(0, line.find('#')));
  return FactoryDigests(digests);
}

FactoryDigests FactoryDigests::loadProgramData() {
  const auto path = FindDataFile(kFactoryDigestsFileName);
  return path.empty() ? FactoryDigests() : loadFromFile(path);
}

std::string FactoryDigests::digestOf(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  FileReadError error;
  // A bank over kMaxBankFileBytes, or a file that is not regular, gives an empty digest and so
  // never matches.
  if (!readRegularFile(file, kMaxBankFileBytes, bytes, error)) return {};
  return juce::MD5(bytes.data(), bytes.size()).toHexString().toStdString();
}

bool FactoryDigests::isFactoryFile(const std::filesystem::path& file) const {
  // An empty table answers at once, without reading the file.
  if (digests_.empty()) return false;
  const auto digest = digestOf(file);
  return !digest.empty() && digests_.count(digest) != 0;
}

}  // namespace corvantide
