#pragma once
// Files that users name are opened only when they are regular files: reading
// a FIFO waits for a writer for ever, and a device or a folder is no file of
// ours. The test follows symbolic links and never blocks.
#include <filesystem>
#include <fstream>
#include <string>

namespace corvantide {

// Empty when path names a regular file (after following links); otherwise
// why it cannot be read as one: "no such file", "not a regular file", ...
std::string RegularFileProblem(const std::filesystem::path& path);

// Opens path for binary reading when it is a regular file. False, with the
// reason in error, when it is not or cannot be opened.
bool OpenRegularFile(const std::filesystem::path& path, std::ifstream& file, std::string& error);

}  // namespace corvantide
