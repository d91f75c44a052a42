// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An update window that records what it is told and answers boxes and the
// file dialog from queues, at once, or keeps them open for the test to
// answer later. It is made on the test's thread, which plays the window's
// thread: a call from any other thread fails the test.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "updater_win/UpdateWindowLogic.h"

namespace corvantide::wintest {

struct Box {
  std::string text;
  bool error;
  bool choice;
  bool operator==(const Box&) const = default;
};

class RecordingView : public UpdateWindowView {
 public:
  void ShowMessageBox(const std::string& text, bool errorColour, bool choice, BoxClosed closed) override {
    onWindowThread();
    boxes.push_back({text, errorColour, choice});
    if (holdBoxes) {
      openBoxes.push_back(std::move(closed));
      return;
    }
    PromptAnswer answer = PromptAnswer::Continue;
    if (choice && !choiceAnswers.empty()) {
      answer = choiceAnswers.front();
      choiceAnswers.pop_front();
    }
    if (closed) closed(answer);
  }
  void showOpenFileDialog(const OpenFileDialog& dialog, FileChosen chosen) override {
    onWindowThread();
    lastDialog = dialog;
    if (holdDialog) {
      openDialog = std::move(chosen);
      return;
    }
    std::optional<std::string> answer;
    if (!dialogAnswers.empty()) {
      answer = dialogAnswers.front();
      dialogAnswers.pop_front();
    }
    chosen(answer);
  }
  void askToStop(const std::string& text, std::function<void(bool)> answered) override {
    onWindowThread();
    stopQuestions.push_back(text);
    openStopQuestions.push_back(std::move(answered));
  }
  void setVersionLabel(const std::string& text) override {
    onWindowThread();
    version = text;
  }
  void setPath(const std::string& text) override {
    onWindowThread();
    path = text;
  }
  void setProgress(int percent) override {
    onWindowThread();
    progress.push_back(percent);
  }
  void setCounter(const std::string& text) override {
    onWindowThread();
    if (counters.empty() || counters.back() != text) counters.push_back(text);
  }
  void showNote(std::string_view text) override {
    onWindowThread();
    notes.push_back("show " + std::string(text));
  }
  void hideNote() override {
    onWindowThread();
    notes.push_back("hide");
  }
  void enableButton(WindowButton button, bool enabled) override {
    onWindowThread();
    buttons[button] = enabled;
    buttonEvents.push_back((button == WindowButton::SelectFile ? "select " : "start ") +
                           std::string(enabled ? "on" : "off"));
  }

  // Closes the oldest box still open.
  void answerBox(PromptAnswer answer) {
    ASSERT_FALSE(openBoxes.empty());
    BoxClosed closed = std::move(openBoxes.front());
    openBoxes.pop_front();
    if (closed) closed(answer);
  }

  std::vector<Box> boxes;
  std::deque<PromptAnswer> choiceAnswers;  // Continue when none is left
  std::deque<std::optional<std::string>> dialogAnswers;
  bool holdBoxes = false;  // keep boxes open until answerBox
  bool holdDialog = false;
  std::deque<BoxClosed> openBoxes;
  std::vector<std::string> stopQuestions;
  std::deque<std::function<void(bool stop)>> openStopQuestions;  // answered by the test
  FileChosen openDialog;
  std::optional<OpenFileDialog> lastDialog;
  std::string version, path;
  std::vector<int> progress;
  std::vector<std::string> counters, notes, buttonEvents;
  std::map<WindowButton, bool> buttons;

 private:
  void onWindowThread() const {
    EXPECT_EQ(std::this_thread::get_id(), windowThread_) << "a view call off the window's thread";
  }

  std::thread::id windowThread_ = std::this_thread::get_id();
};

}  // namespace corvantide::wintest
