// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/FindWorker.h"

#include <utility>

#include "manager/data/NameIndex.h"

namespace corvantide {

// The thread starts as the last step of the constructor, after every member that run() reads has
// been initialized. It then sleeps until rescan(), ask() or the destructor wakes it.
FindWorker::FindWorker(std::filesystem::path indexFile, std::filesystem::path root,
                       std::function<void(Answer)> answered)
    : indexFile_(std::move(indexFile)), root_(std::move(root)), answered_(std::move(answered)) {
  thread_ = std::thread([this] { run(); });
}

// stop_ is an atomic and is set before the mutex is taken, so a scan already running in run() with
// the lock released can see it and stop early. stopping_ is set under the lock and ends the wait.
FindWorker::~FindWorker() {
  stop_ = true;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void FindWorker::rescan(SlotRef sameAs) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    rescan_ = true;
    sameAs_ = std::move(sameAs);
  }
  wake_.notify_all();
}

int FindWorker::ask(std::string text) {
  int number;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Numbers count up from 1, so a question's number is never 0. Assigning waiting_ replaces any
    // question the thread has not yet taken: if questions 3 and 4 arrive before it wakes, only 4
    // gets an answer.
    number = ++asked_;
    waiting_ = Question{number, std::move(text)};
  }
  wake_.notify_all();
  return number;
}

bool FindWorker::isBusy() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return working_ || rescan_ || waiting_.has_value();
}

void FindWorker::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // The predicate covers spurious wake-ups. A pending rescan is handled before a question, so a
    // search asked after rescan() uses the new table.
    wake_.wait(lock, [this] { return stopping_ || rescan_ || waiting_.has_value(); });
    if (stopping_) return;
    working_ = true;
    if (std::exchange(rescan_, false)) {
      lock.unlock();
      // The scan runs without the lock, so ask() and rescan() do not block on it. A table from a
      // scan cut short by the destructor is thrown away.
      auto banks = NameIndex(indexFile_).scan(root_, nullptr, &stop_);
      lock.lock();
      if (!stopping_) banks_ = std::move(banks);
    } else {
      // The question and sameAs_ are copied under the lock. banks_ is read unlocked because only
      // this thread writes it. answered_ runs without the lock, so it can call ask() without
      // deadlocking.
      const auto question = *std::exchange(waiting_, std::nullopt);
      const auto sameAs = sameAs_;
      lock.unlock();
      Answer answer{question.number, question.text == kSameSoundText
                                         ? otherCopies(banks_, sameAs.location, sameAs.slot)
                                         : findByName(banks_, question.text)};
      answered_(std::move(answer));
      lock.lock();
    }
    working_ = false;
  }
}

}  // namespace corvantide
