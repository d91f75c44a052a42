#include "manager/data/FactoryDigests.h"

#include <juce_cryptography/juce_cryptography.h>

#include "program/ProgramFiles.h"

namespace corvantide {
namespace {

bool isDigest(const juce::String& text) {
  return text.length() == 32 && text.containsOnly("0123456789abcdef");
}

}  // namespace

FactoryDigests::FactoryDigests(const std::vector<std::string>& digests) {
  for (const auto& d : digests) {
    const auto text = juce::String(d).trim().toLowerCase();
    if (isDigest(text)) digests_.insert(text.toStdString());
  }
}

FactoryDigests FactoryDigests::loadFromFile(const juce::File& file) {
  juce::StringArray lines;
  if (file.existsAsFile() && file.getSize() < 1024 * 1024) file.readLines(lines);
  std::vector<std::string> digests;
  for (const auto& line : lines)
    digests.push_back(line.upToFirstOccurrenceOf("#", false, false).toStdString());
  return FactoryDigests(digests);
}

FactoryDigests FactoryDigests::loadProgramData() {
  const auto path = FindDataFile(kFactoryDigestsFileName);
  return path.empty() ? FactoryDigests() : loadFromFile(juce::File(path.string()));
}

std::string FactoryDigests::digestOf(const juce::File& file) {
  return juce::MD5(file).toHexString().toStdString();
}

bool FactoryDigests::isFactoryFile(const juce::File& file) const {
  if (digests_.empty() || !file.existsAsFile()) return false;
  return digests_.count(digestOf(file)) != 0;
}

}  // namespace corvantide
