// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the update window's logic needs of its window. A JUCE window, a
// terminal or a test recorder implements it.
//
// Every call comes on the window's thread: UpdateWindowLogic posts its
// worker's calls there itself (MainThreadQueue). Message boxes and the file
// dialog are asynchronous: they return at once and report through their
// completion, on the window's thread, when the user is done; a terminal or
// a test may call the completion before the call returns. Boxes asked for
// while one is showing wait their turn, so they appear one at a time, in
// the order asked. After the window has closed, completions do nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/EditionPrompt.h"
#include "engine/PackageDetails.h"

namespace corvantide {

struct OpenFileDialog {
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // (description, pattern)
  bool mustExist = true;                                     // the file and its folder
  int maxPath = 260;
};

enum class WindowButton { SelectFile, StartUpdate, Details };

// Continue for "OK" or "Continue", Exit for "Exit" or a box closed otherwise.
using BoxClosed = std::function<void(PromptAnswer answer)>;
// The chosen path, or nothing when the dialog was cancelled.
using FileChosen = std::function<void(std::optional<std::string> path)>;

class UpdateWindowView {
 public:
  virtual ~UpdateWindowView() = default;

  // "Corvantide Updater" box with the text in white, or in orange when it
  // reports an error. One "OK" button, or with choice "Continue" and "Exit".
  // closed may be empty when nobody waits for the answer.
  virtual void ShowMessageBox(const std::string& text, bool errorColour, bool choice, BoxClosed closed) = 0;
  virtual void showOpenFileDialog(const OpenFileDialog& dialog, FileChosen chosen) = 0;
  // The question before a running update is stopped: "Continue updating"
  // (the default) or "Stop"; stop tells which.
  virtual void askToStop(const std::string& text, std::function<void(bool stop)> answered) = 0;

  // What the chosen package holds, in a box with OK ("Details...").
  virtual void showPackageDetails(const PackageDetails& details) = 0;

  virtual void setVersionLabel(const std::string& text) = 0;  // label 1036
  virtual void setPath(const std::string& text) = 0;          // path box 1025
  virtual void setProgress(int percent) = 0;                  // progress bar 1008, 0..100
  virtual void setCounter(const std::string& text) = 0;       // counter 1038, "i/n"
  // The whole run beside them: "120.0 of 301.0 kB, about 12 s left"; empty
  // before a run.
  virtual void setOverallProgress(const std::string& text) = 0;
  virtual void showNote(std::string_view text) = 0;  // note 1037
  virtual void hideNote() = 0;
  virtual void enableButton(WindowButton button, bool enabled) = 0;
};

}  // namespace corvantide
