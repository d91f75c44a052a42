// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A macOS-style update window that records what it is told and answers
// alerts and the open panel from queues, at once, or keeps them open for the
// test to answer later. It is made on the test's thread, which plays the
// main thread and drains the window's queue: a call from any other thread
// fails the test.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/RecordedQuestions.h"
#include "updater_mac/MacUpdateFlow.h"

namespace corvantide {

inline void PrintTo(const AlertRequest& alert, std::ostream* os) {
  *os << "{" << alert.title << " | " << alert.message << " | " << alert.informativeText << " | "
      << alert.buttons.size() << " buttons}";
}

}  // namespace corvantide

namespace corvantide::testkit {

inline const char* const kTitle = "Corvantide Updater";

inline AlertRequest ErrorAlert(const std::string& text) {
  return {kTitle, "Error", text, AlertStyle::Warning, {}};
}
inline AlertRequest ReaderAlert(const std::string& text) {
  return {kTitle, text, "", AlertStyle::Warning, {}};
}
inline AlertRequest Question(const std::string& text) {
  return {kTitle, text, "", AlertStyle::Warning, {"Exit", "Continue"}};
}
inline const AlertRequest kFinished{
    kTitle, "Information", "Update finished.Please reboot the Corvantide.", AlertStyle::Informational, {}};

class RecordingMacView : public MacUpdateView {
 public:
  // One button answers 0; only a question takes a queued answer.
  void runAlert(const AlertRequest& alert, AlertClosed closed) override {
    onMainThread();
    alerts.push_back(alert);
    alertAnswers.ask(std::move(closed), 0, alert.buttons.size() == 2);
  }
  void runOpenPanel(const OpenPanelRequest& panel, PanelClosed closed) override {
    onMainThread();
    lastPanel = panel;
    panelAnswers.ask(std::move(closed), std::nullopt);
  }
  void setVersionLabel(const std::string& text) override {
    onMainThread();
    version = text;
  }
  void setPath(const std::string& text) override {
    onMainThread();
    path = text;
  }
  void setComponentLabel(const std::string& text) override {
    onMainThread();
    componentLabel = text;
  }
  void setProcessLabel(const std::string& text) override {
    onMainThread();
    display.push_back("label " + text);
  }
  void setStatus(const std::string& text) override {
    onMainThread();
    status = text;
  }
  void setProgress(int value) override {
    onMainThread();
    display.push_back(std::to_string(value));
  }
  void setOverallProgress(const std::string& text) override {
    onMainThread();
    overall.push_back(text);
  }
  void showPackageDetails(const PackageDetails& shown) override {
    onMainThread();
    details = shown;
  }
  void clearPackageDetails() override {
    onMainThread();
    details.reset();
  }
  void enableButton(MacButton button, bool enabled) override {
    onMainThread();
    static const std::map<MacButton, std::string> names = {
        {MacButton::Open, "open"}, {MacButton::Refresh, "refresh"}, {MacButton::Update, "update"}};
    buttonEvents.push_back(names.at(button) + (enabled ? " on" : " off"));
  }

  std::vector<AlertRequest> alerts;
  testkit::HeldAnswers<int> alertAnswers;  // the button chosen in a question: Exit (0) / Continue (1)
  testkit::HeldAnswers<std::optional<std::string>> panelAnswers;  // the chosen paths; none when none is left
  std::optional<OpenPanelRequest> lastPanel;
  std::string version, path, componentLabel, status;
  std::vector<std::string> display;  // process labels and bar values, in order
  std::vector<std::string> buttonEvents;
  std::vector<std::string> overall;  // the whole run's progress, in order
  std::optional<PackageDetails> details;

 private:
  void onMainThread() const { mainThread_.check(); }

  testkit::WindowThread mainThread_;
};

}  // namespace corvantide::testkit
