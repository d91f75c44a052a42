#include "manager/data/FileReplacement.h"

#include <filesystem>
#include <system_error>

namespace corvantide {

bool writeWholeBlock(juce::OutputStream& out, const juce::MemoryBlock& content) {
  return out.write(content.getData(), content.getSize());
}

bool replaceFileWith(const juce::File& target, const juce::MemoryBlock& content,
                     const ContentWriter& writer) {
  if (content.isEmpty()) return target.deleteFile();

  juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
  {
    juce::FileOutputStream out(temporary.getFile());
    if (!out.openedOk() || !writer(out, content)) return false;
    out.flush();  // also syncs the file to disk
    if (out.getStatus().failed()) return false;
  }
  // A plain rename: it either replaces the target whole or leaves it alone.
  std::error_code error;
  std::filesystem::rename(temporary.getFile().getFullPathName().toStdString(),
                          target.getFullPathName().toStdString(), error);
  return !error;
}

}  // namespace corvantide
