// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/engine/BackupWriter.h"

#include "manager/data/BankArchive.h"
#include "manager/engine/BackupImage.h"

namespace corvantide {

BackupWriter::BackupWriter(BackupImage& image, PostToMessageThread post)
    : image_(image), calls_(*this, std::move(post)), thread_([this] { writeSnapshots(); }) {}

BackupWriter::~BackupWriter() {
  finish();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackupWriter::imageChanged() {
  if (snapshotDue_) return;
  snapshotDue_ = true;
  calls_.post([](BackupWriter& writer) { writer.takeSnapshot(); });
}

void BackupWriter::takeSnapshot() {
  if (!snapshotDue_) return;
  snapshotDue_ = false;
  Snapshot snapshot{0, image_.currentPath(), image_.copy()};
  {
    const std::lock_guard lock(mutex_);
    snapshot.number = ++taken_;
    next_ = std::move(snapshot);
  }
  changed_.notify_all();
}

void BackupWriter::writeSnapshots() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return next_.has_value() || stopping_; });
    if (!next_) return;
    Snapshot snapshot = std::move(*next_);
    next_.reset();
    lock.unlock();
    Outcome outcome{snapshot.number, snapshot.path, false, {}};
    outcome.ok =
        writeBackupBytes(snapshot.path, serialiseArchive(*snapshot.image->archive()), outcome.problem);
    lock.lock();
    outcome_ = std::move(outcome);
    done_ = snapshot.number;
    changed_.notify_all();
    // Posted without the lock: the message thread takes it to read the outcome.
    lock.unlock();
    calls_.post([](BackupWriter& writer) { writer.takeOutcome(); });
    lock.lock();
  }
}

void BackupWriter::finish() {
  takeSnapshot();
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_ == taken_; });
  }
  takeOutcome();
}

void BackupWriter::takeOutcome() {
  std::optional<Outcome> outcome;
  {
    const std::lock_guard lock(mutex_);
    if (!outcome_ || outcome_->number <= outcomeTaken_) return;
    outcome = outcome_;
  }
  outcomeTaken_ = outcome->number;
  const bool firstFailure = image_.recordWrite(outcome->ok, outcome->problem);
  if (firstFailure && failureReport_)
    failureReport_("Backup failed: cannot write " + juce::String::fromUTF8(outcome->path.c_str()) + ": " +
                   juce::String::fromUTF8(outcome->problem.c_str()));
}

}  // namespace corvantide
