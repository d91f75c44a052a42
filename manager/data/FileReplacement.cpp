#include "manager/data/FileReplacement.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

namespace corvantide {
namespace {

// Puts `from` in the place of `to` in one step, so `to` is whole before and
// after: a rename over the target. Windows refuses a plain rename onto an
// existing file and needs to be told to replace it. Paths go as UTF-16 there
// and as UTF-8 elsewhere, so any name the user's folders hold works.
bool moveOver(const juce::File& from, const juce::File& to) {
#ifdef _WIN32
  return MoveFileExW(from.getFullPathName().toWideCharPointer(), to.getFullPathName().toWideCharPointer(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
#endif
}

}  // namespace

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
  return moveOver(temporary.getFile(), target);
}

}  // namespace corvantide
