// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/OneWindowPerSession.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "files/PathNames.h"
#include "files/PrivateFolder.h"

namespace corvantide {
namespace {

constexpr const char* kSessionName = "corvantide-manager";

// A message: the files' absolute paths, each ended by a zero byte (which no
// path holds).
std::string messageOf(const std::vector<std::string>& files) {
  std::string bytes;
  for (const auto& file : files) bytes.append(file).push_back('\0');
  return bytes;
}

void addFilesOf(const std::string& message, std::vector<std::string>& files) {
  size_t start = 0;
  for (size_t end; (end = message.find('\0', start)) != std::string::npos; start = end + 1) {
    auto file = message.substr(start, end - start);
    if (pathFromText(file).is_absolute()) files.push_back(std::move(file));
  }
}

std::filesystem::path runtimeFolder() {
  std::error_code error;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && *runtime != 0 && std::filesystem::is_directory(runtime, error))
    return runtime;
  const auto settings = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
                            .getChildFile("Corvantide")
                            .getFullPathName();
  return pathFromText(settings.toStdString());
}

}  // namespace

OneWindowPerSession::OneWindowPerSession(std::filesystem::path folder,
                                         const std::vector<std::string>& files) {
  if (folder.empty()) folder = runtimeFolder();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const auto session = folder / kSessionName;
  request_ = folder / (std::string(kSessionName) + ".raise");
  handOvers_ = folder / (std::string(kSessionName) + ".files");
  std::string reason;
  lock_ = FileLock::acquire(session, reason, std::chrono::milliseconds(0));
  if (lock_ != nullptr) {
    // Files are taken only from a folder no other user can write into;
    // what an ended session left there is not opened now.
    handOversSafe_ = private_folder::prepare(handOvers_).empty();
    if (handOversSafe_) private_folder::take(handOvers_, kMaxMessageBytes);
    watcher_ = FileWatcher::create();
    watcher_->watch({request_});
    startTimer(kPollMs);
    return;
  }
  // A lock that cannot be made at all (no folder for it) guards nothing.
  guarded_ = std::filesystem::exists(FileLock::lockFileFor(session), ignored);
  if (!guarded_) return;
  if (!files.empty()) {
    handOverProblem_ = private_folder::prepare(handOvers_);
    if (handOverProblem_.empty()) handOverProblem_ = private_folder::leave(handOvers_, messageOf(files));
  }
  std::ofstream(request_, std::ios::trunc) << "raise\n";
}

OneWindowPerSession::~OneWindowPerSession() {
  stopTimer();
}

void OneWindowPerSession::poll() {
  if (watcher_ == nullptr || watcher_->changed().empty()) return;
  std::vector<std::string> files;
  if (handOversSafe_)
    for (const auto& message : private_folder::take(handOvers_, kMaxMessageBytes)) addFilesOf(message, files);
  if (raise_) raise_(files);
}

}  // namespace corvantide
