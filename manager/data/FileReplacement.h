#pragma once
// Replaces a file's content so that a crash or a full disk at any moment
// leaves either the old file or the new one: the bytes go to a temporary file
// beside the target, are flushed to disk, and the temporary file is then
// renamed over the target.

#include <juce_core/juce_core.h>

#include <functional>

namespace corvantide {

// Writes the content into the temporary file's stream; false on failure.
using ContentWriter = std::function<bool(juce::OutputStream& out, const juce::MemoryBlock& content)>;

bool writeWholeBlock(juce::OutputStream& out, const juce::MemoryBlock& content);

// True when the target was replaced. An empty content deletes the target.
// `writer` is the step that fills the temporary file (a seam for tests).
bool replaceFileWith(const juce::File& target, const juce::MemoryBlock& content,
                     const ContentWriter& writer = writeWholeBlock);

}  // namespace corvantide
