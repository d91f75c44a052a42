// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find box's searches, off the message thread. The banks are scanned
// through the name index each time the box opens (a cold index reads every
// bank file: seconds over thousands), and each text typed is searched in
// the table that scan gave. Only the newest text waiting is searched: one
// typed over an older one not yet searched replaces it. Each answer carries
// the number of the question it answers, so the box can keep to the answer
// of its latest text.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "manager/data/NameTable.h"
#include "manager/data/SlotSearch.h"

namespace corvantide {

class FindWorker {
 public:
  struct Answer {
    int question = 0;
    std::vector<SlotRef> slots;
  };
  // The text that lists the other copies of the slot given to rescan().
  static constexpr const char* kSameSoundText = "=same";

  // `answered` is called on the worker's thread with each answer.
  FindWorker(std::filesystem::path indexFile, std::filesystem::path root,
             std::function<void(Answer)> answered);
  // Stops a scan under way at its next file and waits for that.
  ~FindWorker();

  // The banks are scanned again before the next search; `sameAs` is the
  // slot whose copies "=same" lists.
  void rescan(SlotRef sameAs);
  // Searches for `text` once the banks are scanned; the question's number.
  int ask(std::string text);
  // Whether a scan or a search is under way or waiting (for tests).
  bool isBusy();

 private:
  struct Question {
    int number = 0;
    std::string text;
  };
  void run();

  const std::filesystem::path indexFile_;
  const std::filesystem::path root_;
  const std::function<void(Answer)> answered_;
  // The worker's own: the banks of the last scan.
  NameTable banks_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool rescan_ = false;
  SlotRef sameAs_;
  std::optional<Question> waiting_;
  int asked_ = 0;
  bool working_ = false;
  bool stopping_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace corvantide
