// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/engine/BackupWriter.h"

#include "manager/data/BankArchive.h"
#include "manager/engine/BackupImage.h"

namespace corvantide {

// thread_ is declared last, so it starts only after image_, the other members and calls_ exist;
// work() may run at once.
BackupWriter::BackupWriter(BackupImage& image, PostToMessageThread post)
    : image_(image), calls_(*this, std::move(post)), thread_([this] { work(); }) {}

BackupWriter::~BackupWriter() {
  // finish() comes before stopping_ is set, so the last snapshot is taken and written before the
  // thread is told to end.
  finish();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackupWriter::imageChanged() {
  // Several changes before the posted call runs make one snapshot: three tables stored in one tick
  // set snapshotDue_ once and post one call.
  if (snapshotDue_) return;
  snapshotDue_ = true;
  calls_.post([](BackupWriter& writer) { writer.takeSnapshot(); });
}

void BackupWriter::takeSnapshot() {
  if (!snapshotDue_) return;
  snapshotDue_ = false;
  // The copy is made before taking the lock, so the writer's thread is not held up while the image
  // is copied.
  Snapshot snapshot{0, image_.currentPath(), image_.copy()};
  {
    const std::lock_guard lock(mutex_);
    snapshot.number = ++taken_;
    // A snapshot still waiting in next_ is dropped here; done_ later jumps to the newer number, so
    // finish() still sees done_ == taken_ (snapshot 2 overtaken by 3: writing 3 sets done_ to 3).
    next_ = std::move(snapshot);
  }
  changed_.notify_all();
}

void BackupWriter::readFile(std::string path, BackupFileRead read) {
  {
    const std::lock_guard lock(mutex_);
    // A read still waiting is replaced, and its callback never runs.
    nextRead_ = FileRead{std::move(path), std::move(read)};
  }
  changed_.notify_all();
}

void BackupWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return next_.has_value() || nextRead_.has_value() || stopping_; });
    // The writings first: a file is read as the writings taken before left it.
    if (next_)
      writeSnapshot(lock);
    else if (stopping_)
      return;
    else
      readNextFile(lock);
  }
}

void BackupWriter::writeSnapshot(std::unique_lock<std::mutex>& lock) {
  Snapshot snapshot = std::move(*next_);
  next_.reset();
  // Serialising and writing run unlocked, so the message thread can queue the next snapshot or
  // read meanwhile.
  lock.unlock();
  Outcome outcome{snapshot.number, snapshot.path, false, {}};
  outcome.ok = writeBackupBytes(snapshot.path, serialiseArchive(*snapshot.image->archive()), outcome.problem);
  lock.lock();
  outcome_ = std::move(outcome);
  // done_ takes the snapshot's number rather than counting up, which also covers snapshots
  // overtaken before their turn.
  done_ = snapshot.number;
  changed_.notify_all();
  // Posted without the lock: the message thread takes it to read the outcome.
  lock.unlock();
  calls_.post([](BackupWriter& writer) { writer.takeOutcome(); });
  lock.lock();
}

void BackupWriter::readNextFile(std::unique_lock<std::mutex>& lock) {
  FileRead job = std::move(*nextRead_);
  nextRead_.reset();
  lock.unlock();
  // Shared, as posted calls are copied; the message thread is its last owner.
  auto image = std::make_shared<BackupImage>();
  const bool isBackup = image->readBackupFile(job.path);
  calls_.post([image, isBackup, read = std::move(job.read)](BackupWriter&) { read(*image, isBackup); });
  lock.lock();
}

void BackupWriter::finish() {
  takeSnapshot();
  {
    std::unique_lock lock(mutex_);
    // The writer's thread never waits for the message thread, so this wait ends once the newest
    // snapshot is written.
    changed_.wait(lock, [this] { return done_ == taken_; });
  }
  takeOutcome();
}

void BackupWriter::takeOutcome() {
  std::optional<Outcome> outcome;
  {
    const std::lock_guard lock(mutex_);
    // The outcome may come both from the posted call and from finish(); comparing numbers takes
    // each outcome once.
    if (!outcome_ || outcome_->number <= outcomeTaken_) return;
    outcome = outcome_;
  }
  outcomeTaken_ = outcome->number;
  // recordWrite tells whether this is the first failure since the image was cleared; only that one
  // is reported.
  const bool firstFailure = image_.recordWrite(outcome->ok, outcome->problem);
  if (firstFailure && failureReport_)
    failureReport_("Backup failed: cannot write " + juce::String::fromUTF8(outcome->path.c_str()) + ": " +
                   juce::String::fromUTF8(outcome->problem.c_str()));
}

}  // namespace corvantide
