#pragma once
// What the update window's logic needs of its window. A JUCE window, a
// terminal or a test recorder implements it. The progress bar, the counter,
// the note and the buttons are set from the update worker's thread as well as
// from the window's own, so a view must accept them from any thread (the
// worker never waits for the window); message boxes and the file dialog are
// called on the window's thread, or on the worker's when a link shows one.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvantide {

struct OpenFileDialog {
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // (description, pattern)
  bool mustExist = true;                                     // the file and its folder
  int maxPath = 260;
};

enum class WindowButton { SelectFile, StartUpdate };

class UpdateWindowView {
 public:
  virtual ~UpdateWindowView() = default;

  // "Corvantide Updater" box with the text in white, or in orange when it
  // reports an error. One "OK" button, or with choice "Continue" and "Exit".
  // Returns 0 for OK or Continue, 1 for Exit or a box closed otherwise.
  virtual int ShowMessageBox(const std::string& text, bool errorColour, bool choice) = 0;
  // The chosen path, or nothing when the dialog was cancelled.
  virtual std::optional<std::string> showOpenFileDialog(const OpenFileDialog& dialog) = 0;

  virtual void setVersionLabel(const std::string& text) = 0;  // label 1036
  virtual void setPath(const std::string& text) = 0;          // path box 1025
  virtual void setProgress(int percent) = 0;                  // progress bar 1008, 0..100
  virtual void setCounter(const std::string& text) = 0;       // counter 1038, "i/n"
  virtual void showNote(std::string_view text) = 0;           // note 1037
  virtual void hideNote() = 0;
  virtual void enableButton(WindowButton button, bool enabled) = 0;

  // Queues a window message for the window's thread, which hands it back to
  // CorvantideUpdateEx::onWindowMessage. Safe from any thread.
  virtual void postMessage(int message, int wParam) = 0;
};

}  // namespace corvantide
