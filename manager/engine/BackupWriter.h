// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the backup image's file away from the message thread. A backup
// rewrites its file after the tuning tables arrive, and writing a Grande's
// file (a temporary file, flushed to the disk and renamed) takes tens of
// milliseconds: on the message thread, where the transfer engine stores the
// tables, that would stall the window.
//
// On the message thread, imageChanged() marks the image as changed and posts
// one call that takes a snapshot, a plain copy of the image's data (a few
// milliseconds for a Grande): the tables stored before that call runs
// (several arrive in one tick of the engine) make one snapshot. A thread of
// the writer's own turns the newest snapshot into the archive's entries and
// bytes (the work: an entry and an index per bank, checksums and copies,
// which took a Grande's window 100-250 ms) and writes it: one writing at a time, a
// snapshot that was overtaken by a newer one before its turn is dropped, and
// never is an older one written after a newer one. How the writing went
// reaches the image on the message thread (lastWriteOk, lastWriteProblem);
// a failure is told once per backup through the failure report.
//
//   BackupWriter writer(BackupImage::instance(), post);
//   engineCallbacks.tuningStored = [&] { writer.imageChanged(); };
//   ...
//   writer.finish();   // the file holds the image; lastWriteOk() says so
//
// A backup over an existing file starts from that file's content; reading a
// Grande's file takes a hundred milliseconds and more, so readFile() reads it
// on the writer's thread as well, after the writings taken before it.
//
// Threads: everything on the message thread; the writer's thread only reads
// and writes files and posts. It never waits for the message thread, so
// finish() may wait for it.
#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "manager/data/StatusLine.h"
#include "manager/engine/BackupImage.h"
#include "manager/wire/MessageThread.h"

namespace corvantide {

class BackupWriter {
 public:
  BackupWriter(BackupImage& image, PostToMessageThread post);
  // Finishes the writings, so none is cut off.
  ~BackupWriter();
  BackupWriter(const BackupWriter&) = delete;
  BackupWriter& operator=(const BackupWriter&) = delete;

  // The image changed: its file is written anew soon.
  void imageChanged();
  // Takes the snapshot still due, waits until every snapshot taken is
  // written (or dropped for a newer one) and hands the outcome to the image.
  void finish();
  // "Backup failed: cannot write FILE: REASON", once per backup (since the
  // image was last cleared); nothing is told when none is given.
  void setFailureReport(StatusLine report) { failureReport_ = std::move(report); }
  // Reads the backup file at path into an image of its own and hands it to
  // `read` on the message thread, unless the writer is gone by then. A read
  // asked for while another waits for its turn takes that one's place.
  void readFile(std::string path, BackupFileRead read);

 private:
  struct Snapshot {
    uint64_t number = 0;  // counted from 1 as they are taken
    std::string path;
    std::unique_ptr<BackupImage> image;
  };
  struct Outcome {
    uint64_t number = 0;  // of the snapshot written
    std::string path;
    bool ok = false;
    std::string problem;
  };

  struct FileRead {
    std::string path;
    BackupFileRead read;
  };

  void takeSnapshot();
  void work();
  void writeSnapshot(std::unique_lock<std::mutex>& lock);
  void readNextFile(std::unique_lock<std::mutex>& lock);
  void takeOutcome();

  BackupImage& image_;
  StatusLine failureReport_;
  bool snapshotDue_ = false;
  uint64_t outcomeTaken_ = 0;

  // Shared with the writer's thread.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Snapshot> next_;
  std::optional<FileRead> nextRead_;
  uint64_t taken_ = 0;
  uint64_t done_ = 0;  // written, or overtaken before its turn
  std::optional<Outcome> outcome_;
  bool stopping_ = false;

  MessageThreadCalls<BackupWriter> calls_;
  std::thread thread_;
};

}  // namespace corvantide
