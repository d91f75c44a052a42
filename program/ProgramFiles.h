// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a program finds itself and its data. In a build tree the data files
// lie beside the program (build/bin); an installed program finds them in
// share/corvantide/ of its prefix, reached from its own folder
// (PREFIX/bin/../share/corvantide), so the tree can be installed or moved
// anywhere and no build path is compiled in.
#include <filesystem>
#include <string_view>

namespace corvantide {

// The folder of the running program.
std::filesystem::path ProgramFolder();

// The data file of that name beside the program, else in the installed
// data folder reached from the program's folder (../share/corvantide/);
// empty when neither exists.
std::filesystem::path FindDataFile(std::string_view name);
std::filesystem::path FindDataFile(std::string_view name, const std::filesystem::path& programFolder);

// Whether the program runs from an installed tree (its prefix has a share/
// folder beside bin/) rather than from a build tree. An installed program
// keeps its per-user files in the user's folders, never beside itself: its
// folder is the system's, even where root could write there.
bool RunsFromInstalledTree();
bool RunsFromInstalledTree(const std::filesystem::path& programFolder);

}  // namespace corvantide
