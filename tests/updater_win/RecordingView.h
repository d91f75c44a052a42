// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An update window that records what it is told and answers boxes and the
// file dialog from queues, at once, or keeps them open for the test to
// answer later. It is made on the test's thread, which plays the window's
// thread: a call from any other thread fails the test.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/RecordedQuestions.h"
#include "updater_win/UpdateWindowLogic.h"

namespace corvantide::testkit {

struct Box {
  std::string text;
  bool error;
  bool choice;
  bool operator==(const Box&) const = default;
};

class RecordingView : public UpdateWindowView {
 public:
  // OK answers Continue; only a question takes a queued answer.
  void ShowMessageBox(const std::string& text, bool errorColour, bool choice, BoxClosed closed) override {
    onWindowThread();
    boxes.push_back({text, errorColour, choice});
    boxAnswers.ask(std::move(closed), PromptAnswer::Continue, choice);
  }
  void showOpenFileDialog(const OpenFileDialog& dialog, FileChosen chosen) override {
    onWindowThread();
    lastDialog = dialog;
    dialogAnswers.ask(std::move(chosen), std::nullopt);
  }
  void askToStop(const std::string& text, std::function<void(bool)> answered) override {
    onWindowThread();
    stopQuestions.push_back(text);
    stopAnswers.ask(std::move(answered), false);
  }
  void showPackageDetails(const PackageDetails& shown) override {
    onWindowThread();
    details.push_back(shown);
  }
  void setOverallProgress(const std::string& text) override {
    onWindowThread();
    overall.push_back(text);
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
    if (button == WindowButton::Details) return;
    buttonEvents.push_back((button == WindowButton::SelectFile ? "select " : "start ") +
                           std::string(enabled ? "on" : "off"));
  }

  std::vector<Box> boxes;
  testkit::HeldAnswers<PromptAnswer> boxAnswers;  // for questions; Continue when none is left
  testkit::HeldAnswers<std::optional<std::string>> dialogAnswers;  // the chosen paths; none when none is left
  std::vector<std::string> stopQuestions;
  testkit::HeldAnswers<bool> stopAnswers;  // Stop (true) or Continue updating; the latter when none is left
  std::optional<OpenFileDialog> lastDialog;
  std::string version, path;
  std::vector<int> progress;
  std::vector<std::string> counters, notes, buttonEvents, overall;
  std::vector<PackageDetails> details;
  std::map<WindowButton, bool> buttons;

 private:
  void onWindowThread() const { windowThread_.check(); }

  testkit::WindowThread windowThread_;
};

}  // namespace corvantide::testkit
