// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/ManagerSettings.h"

#include "files/FileReplacement.h"
#include "files/PathNames.h"
#include "files/RegularFile.h"
#include "manager/data/UserFolders.h"

#include <algorithm>

namespace corvantide {

namespace {

constexpr int kLineCount = 7;

// Lines 2 to 7 in file order.
template <typename Settings>
auto laterLines(Settings& settings) {
  return std::array{&settings.singleBankFile[1], &settings.singleBankFile[0], &settings.multiBankFile[1],
                    &settings.multiBankFile[0],  &settings.importFolder,      &settings.midiDevice};
}

bool isScaleChoice(int value) {
  return value >= 0 && value <= 9;
}

bool isScaleLine(const juce::String& line) {
  return line.length() == 1 && line[0] >= '0' && line[0] <= '9';
}

// One line's bytes as text; a line that is no UTF-8 (a path with a Latin-1
// name, say) reads as empty, so it keeps its default and the lines beside it
// are still taken. JUCE's conversion trusts its input: each line is checked
// first.
juce::String lineText(const char* bytes, size_t size) {
  const auto length = static_cast<int>(size);
  if (!juce::CharPointer_UTF8::isValidString(bytes, length)) return {};
  return juce::String::fromUTF8(bytes, length);
}

// Splits at LF, dropping the CRs before it; what follows the last line break
// is the tab padding, or a last line written without its break (its CRs go
// too once the padding is off, so it reads as it will once written back).
juce::StringArray splitLines(const char* bytes, size_t size) {
  juce::StringArray lines;
  size_t start = 0;
  for (bool more = true; more;) {
    const auto lineEnd = static_cast<size_t>(std::find(bytes + start, bytes + size, '\n') - bytes);
    lines.add(lineText(bytes + start, lineEnd - start).trimCharactersAtEnd("\r"));
    more = lineEnd < size;
    start = lineEnd + 1;
  }
  if (!lines.isEmpty()) {
    auto& tail = lines.getReference(lines.size() - 1);
    tail = tail.trimCharactersAtEnd("\t").trimCharactersAtEnd("\r");
    if (tail.isEmpty()) lines.remove(lines.size() - 1);
  }
  return lines;
}

}  // namespace

juce::MemoryBlock settingsFileBytes(const ManagerSettings& settings) {
  juce::String text =
      (isScaleChoice(settings.scaleChoice) ? juce::String(settings.scaleChoice) : juce::String());
  text += "\r\n";
  for (const auto* line : laterLines(settings)) text += *line + "\r\n";
  while (text.length() < kSettingsMinimumLength) text += "\t";
  juce::MemoryBlock bytes;
  bytes.append(text.toRawUTF8(), text.getNumBytesAsUTF8());
  bytes.append("", 1);
  return bytes;
}

ManagerSettings parseSettings(const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  const auto textSize = static_cast<size_t>(std::find(bytes, bytes + size, '\0') - bytes);
  const auto lines = splitLines(bytes, textSize);

  ManagerSettings settings;
  if (lines.size() > 0 && isScaleLine(lines[0])) settings.scaleChoice = lines[0].getIntValue();
  const auto targets = laterLines(settings);
  for (int i = 1; i < juce::jmin(lines.size(), kLineCount); ++i) {
    const juce::String& value = lines[i];
    auto& target = *targets[static_cast<size_t>(i - 1)];
    if (&target == &settings.midiDevice) {
      target = value;
    } else if (value.isNotEmpty() && juce::File::isAbsolutePath(value)) {
      const juce::File file(value);
      const bool holds = &target == &settings.importFolder ? file.isDirectory() : file.existsAsFile();
      if (holds) target = value;
    }
  }
  return settings;
}

ManagerSettings readSettingsFile(const juce::File& file) {
  std::vector<uint8_t> bytes;
  FileReadError error;
  if (!readRegularFile(pathFromText(file.getFullPathName().toStdString()), kSettingsReadLimit, bytes, error))
    return {};
  return parseSettings(bytes.data(), bytes.size());
}

bool writeSettingsFile(const juce::File& file, const ManagerSettings& settings) {
  if (!file.getParentDirectory().createDirectory()) return false;
  const auto bytes = settingsFileBytes(settings);
  return replaceFileWith(pathFromText(file.getFullPathName().toStdString()), bytes.getData(),
                         bytes.getSize());
}

ManagerFolders ManagerFolders::under(const juce::File& documents, const juce::File& applicationData) {
  const auto home = documents.getChildFile("Varnel").getChildFile("Corvantide");
  const auto root = home.getChildFile("Patch");
  return {root, root.getChildFile("Packs"), root.getChildFile("User"), home.getChildFile("Backup"),
          applicationData.getChildFile("Corvantide").getChildFile("ini")};
}

ManagerFolders ManagerFolders::forCurrentUser() {
  return under(userDocumentsFolder(), userApplicationDataFolder());
}

bool ManagerFolders::createFolders() const {
  bool created = true;
  for (const auto* folder : {&bankRoot, &packs, &user, &backup})
    created = folder->createDirectory() && created;
  return created;
}

}  // namespace corvantide
