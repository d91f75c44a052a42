// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the macOS-style update window's logic needs of its window: alerts, the
// open panel, the labels, the progress bar and the three buttons. A JUCE
// window, a terminal or a test recorder implements it.
//
// Every call comes on the window's (main) thread: the worker's calls reach
// the window through its MainThreadQueue, never directly. Alerts and the
// open panel are asynchronous: they return at once and report through their
// completion, on the main thread, when the user is done; a terminal or a
// test may call the completion before the call returns. Alerts asked for
// while one is showing wait their turn. After the window has closed,
// completions do nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/PackageDetails.h"

namespace corvantide {

enum class AlertStyle { Warning, Informational };

// A modal alert: the window title, the message in bold, the informative text
// below it, and its buttons from the right (none: one "OK").
struct AlertRequest {
  std::string title;
  std::string message;
  std::string informativeText;
  AlertStyle style = AlertStyle::Warning;
  std::vector<std::string> buttons;

  bool operator==(const AlertRequest&) const = default;
};

struct OpenPanelRequest {
  std::string title;
  std::string message;
  std::vector<std::string> fileTypes;  // extensions without the dot
  bool canChooseDirectories = false;
  bool allowsMultipleSelection = false;
};

enum class MacButton { Open, Refresh, Update };

// The index of the button chosen: 0 for the first or the only one, and for
// an alert closed otherwise.
using AlertClosed = std::function<void(int button)>;
// The chosen file, or nothing when the panel was cancelled.
using PanelClosed = std::function<void(std::optional<std::string> path)>;

class MacUpdateView {
 public:
  virtual ~MacUpdateView() = default;

  // Shows the alert; closed may be empty when nobody waits for the answer.
  virtual void runAlert(const AlertRequest& alert, AlertClosed closed) = 0;
  virtual void runOpenPanel(const OpenPanelRequest& panel, PanelClosed closed) = 0;

  virtual void setVersionLabel(const std::string& text) = 0;    // "Updater 2.1.0"
  virtual void setPath(const std::string& text) = 0;            // the path field
  virtual void setComponentLabel(const std::string& text) = 0;  // "0/n" after opening
  virtual void setProcessLabel(const std::string& text) = 0;    // "i/n" during the update
  virtual void setStatus(const std::string& text) = 0;          // the status field
  virtual void setProgress(int value) = 0;                      // the bar, 0..100
  // The whole run beside the bar: "120.0 kB of 301.0 kB, about 12 s left".
  virtual void setOverallProgress(const std::string& text) = 0;
  // What the open package holds, in step 3; cleared when none is open.
  virtual void showPackageDetails(const PackageDetails& details) = 0;
  virtual void clearPackageDetails() = 0;
  virtual void enableButton(MacButton button, bool enabled) = 0;
};

}  // namespace corvantide
