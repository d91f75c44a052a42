#pragma once
// A macOS-style update window that records what it is told and answers
// alerts and the open panel from queues. Every call comes on the test's
// thread, which plays the main thread and drains the window's queue.
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "updater_mac/MainWindow.h"

namespace corvantide {

inline void PrintTo(const AlertRequest& alert, std::ostream* os) {
  *os << "{" << alert.title << " | " << alert.message << " | " << alert.informativeText << " | "
      << alert.buttons.size() << " buttons}";
}

}  // namespace corvantide

namespace corvantide::mactest {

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

class RecordingMacView : public MainWindowView {
 public:
  int runAlert(const AlertRequest& alert) override {
    alerts.push_back(alert);
    if (alert.buttons.size() < 2 || answers.empty()) return 0;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<std::string> runOpenPanel(const OpenPanelRequest& panel) override {
    lastPanel = panel;
    if (panelAnswers.empty()) return std::nullopt;
    auto answer = panelAnswers.front();
    panelAnswers.pop_front();
    return answer;
  }
  void setVersionLabel(const std::string& text) override { version = text; }
  void setPath(const std::string& text) override { path = text; }
  void setComponentLabel(const std::string& text) override { componentLabel = text; }
  void setProcessLabel(const std::string& text) override { display.push_back("label " + text); }
  void setStatus(const std::string& text) override { status = text; }
  void setProgress(int value) override { display.push_back(std::to_string(value)); }
  void enableButton(MacButton button, bool enabled) override {
    static const std::map<MacButton, std::string> names = {
        {MacButton::Open, "open"}, {MacButton::Refresh, "refresh"}, {MacButton::Update, "update"}};
    buttonEvents.push_back(names.at(button) + (enabled ? " on" : " off"));
  }

  std::vector<AlertRequest> alerts;
  std::deque<int> answers;  // for the Exit (0) / Continue (1) question
  std::deque<std::optional<std::string>> panelAnswers;
  std::optional<OpenPanelRequest> lastPanel;
  std::string version, path, componentLabel, status;
  std::vector<std::string> display;  // process labels and bar values, in order
  std::vector<std::string> buttonEvents;
};

}  // namespace corvantide::mactest
