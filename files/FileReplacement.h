#pragma once
// Replaces a file's content so that a crash or a full disk at any moment
// leaves either the old file or the new one: the bytes go to a temporary file
// beside the target (TemporaryFiles.h), are flushed to disk, and the temporary
// file is then renamed over the target. A symbolic link is followed, so the
// file it points to gets the new content and the link stays; the target's
// permission bits are kept.

#include <cstddef>
#include <filesystem>
#include <string>

namespace corvantide {

// True when the target was replaced by the `size` bytes at `data`; otherwise
// false with the reason (the target is then as it was, and no temporary file
// is left). An empty content deletes the target.
bool replaceFileWith(const std::filesystem::path& target, const void* data, size_t size,
                     std::string* reason = nullptr);

}  // namespace corvantide
