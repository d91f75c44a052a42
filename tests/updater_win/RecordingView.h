#pragma once
// An update window that records what it is told, answers boxes and the file
// dialog from queues, and delivers posted messages when pumped. Calls come
// from the window's thread and the worker's, so everything is guarded.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "updater_win/CorvantideUpdateEx.h"

namespace corvantide::wintest {

struct Box {
  std::string text;
  bool error;
  bool choice;
  bool operator==(const Box&) const = default;
};

class RecordingView : public UpdateWindowView {
 public:
  int ShowMessageBox(const std::string& text, bool errorColour, bool choice) override {
    const std::lock_guard lock(mutex_);
    boxes.push_back({text, errorColour, choice});
    if (!choice || choiceAnswers.empty()) return 0;
    const int answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
  }
  std::optional<std::string> showOpenFileDialog(const OpenFileDialog& dialog) override {
    const std::lock_guard lock(mutex_);
    lastDialog = dialog;
    if (dialogAnswers.empty()) return std::nullopt;
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
  }
  void setVersionLabel(const std::string& text) override {
    locked([&] { version = text; });
  }
  void setPath(const std::string& text) override {
    locked([&] { path = text; });
  }
  void setProgress(int percent) override {
    locked([&] { progress.push_back(percent); });
  }
  void setCounter(const std::string& text) override {
    locked([&] {
      if (counters.empty() || counters.back() != text) counters.push_back(text);
    });
  }
  void showNote(std::string_view text) override {
    locked([&] { notes.push_back("show " + std::string(text)); });
  }
  void hideNote() override {
    locked([&] { notes.push_back("hide"); });
  }
  void enableButton(WindowButton button, bool enabled) override {
    locked([&] {
      buttons[button] = enabled;
      buttonEvents.push_back((button == WindowButton::SelectFile ? "select " : "start ") +
                             std::string(enabled ? "on" : "off"));
    });
  }
  void postMessage(int message, int wParam) override {
    {
      const std::lock_guard lock(mutex_);
      posted_.push_back({message, wParam});
    }
    wake_.notify_one();
  }

  // The window's message loop until the worker has ended and every posted
  // message is handled.
  void pump(CorvantideUpdateEx& window) {
    for (;;) {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, std::chrono::milliseconds(5), [&] { return !posted_.empty(); });
      if (posted_.empty()) {
        if (window.updateRunning()) continue;
        lock.unlock();
        window.waitForWorker();
        lock.lock();
        if (posted_.empty()) return;
      }
      const auto [message, wParam] = posted_.front();
      posted_.pop_front();
      lock.unlock();
      window.onWindowMessage(message, wParam);
    }
  }

  std::vector<Box> boxesSeen() {
    const std::lock_guard lock(mutex_);
    return boxes;
  }

  // Read after pump(), when no other thread is left.
  std::vector<Box> boxes;
  std::deque<int> choiceAnswers;
  std::deque<std::optional<std::string>> dialogAnswers;
  std::optional<OpenFileDialog> lastDialog;
  std::string version, path;
  std::vector<int> progress;
  std::vector<std::string> counters, notes, buttonEvents;
  std::map<WindowButton, bool> buttons;

 private:
  template <class F>
  void locked(F f) {
    const std::lock_guard lock(mutex_);
    f();
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<int, int>> posted_;
};

}  // namespace corvantide::wintest
