// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/OneWindowPerSession.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "files/PathNames.h"

namespace corvantide {
namespace {

constexpr const char* kSessionName = "corvantide-manager";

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

OneWindowPerSession::OneWindowPerSession(std::filesystem::path folder) {
  if (folder.empty()) folder = runtimeFolder();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const auto session = folder / kSessionName;
  request_ = folder / (std::string(kSessionName) + ".raise");
  std::string reason;
  lock_ = FileLock::acquire(session, reason, std::chrono::milliseconds(0));
  if (lock_ != nullptr) {
    watcher_ = FileWatcher::create();
    watcher_->watch({request_});
    startTimer(kPollMs);
    return;
  }
  // A lock that cannot be made at all (no folder for it) guards nothing.
  guarded_ = std::filesystem::exists(FileLock::lockFileFor(session), ignored);
  if (guarded_) std::ofstream(request_, std::ios::trunc) << "raise\n";
}

OneWindowPerSession::~OneWindowPerSession() {
  stopTimer();
}

void OneWindowPerSession::poll() {
  if (watcher_ == nullptr || watcher_->changed().empty()) return;
  if (raise_) raise_();
}

}  // namespace corvantide
