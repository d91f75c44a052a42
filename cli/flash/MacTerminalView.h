// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The macOS-style update window in a terminal: alerts are printed lines
// (warnings on standard error), the Exit/Continue question is asked on
// standard input or answered by a policy, and the process label and the bar
// make one progress line per component. Alerts and the open panel answer at
// once; the program's main thread runs the window's queue
// (MacUpdateFlow::runUntilIdle).
#include <string>

#include "cli/flash/TerminalScreen.h"
#include "updater_mac/MacUpdateView.h"

namespace corvantide::cli {

class MacTerminalView : public MacUpdateView {
 public:
  MacTerminalView(TerminalScreen& screen, std::string packagePath);

  void runAlert(const AlertRequest& alert, AlertClosed closed) override;
  void runOpenPanel(const OpenPanelRequest& panel, PanelClosed closed) override;
  void setVersionLabel(const std::string& text) override;
  void setPath(const std::string& text) override;
  void setComponentLabel(const std::string&) override {}
  void setProcessLabel(const std::string& text) override;
  void setStatus(const std::string& text) override;
  void setProgress(int value) override;
  // The terminal shows the run per component, and the package's details
  // with corvantide-flash show.
  void setOverallProgress(const std::string&) override {}
  void showPackageDetails(const PackageDetails&) override {}
  void clearPackageDetails() override {}
  void enableButton(MacButton, bool) override {}

 private:
  TerminalScreen& screen_;
  std::string packagePath_;
};

}  // namespace corvantide::cli
