// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The updaters' boxes (message boxes, the About box, alerts) as modal windows
// of their own: each shows its content under the program's title and gives
// one answer, from a button, from Return on the focused button (the default
// one when the box opens) or, as its cancel answer, from Escape or the
// window's close box. Boxes open one at a time, in the order asked.
#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <memory>

namespace corvantide {

// Centres a top-level window on the screen, or over another window. Without
// a screen (headless tests) there is nothing to centre on.
void CentreOnScreen(juce::TopLevelWindow& window, juce::Component* over = nullptr);

// What a box shows. Its buttons give the box's answer through answer().
class BoxContent : public juce::Component {
 public:
  // Set by the box's window.
  std::function<void(int answer)> answer;
  // The answer of Escape and of the close box.
  virtual int cancelAnswer() const = 0;
  // Has the keyboard focus when the box opens: Return presses it.
  virtual juce::Component* defaultButton() = 0;
};

class BoxWindow final : public juce::DocumentWindow {
 public:
  // answered runs once, after the window has gone from the screen.
  BoxWindow(const juce::String& title, std::unique_ptr<BoxContent> content,
            std::function<void(int)> answered);
  ~BoxWindow() override;

  void answer(int answer);
  void closeButtonPressed() override;
  bool keyPressed(const juce::KeyPress& key) override;
  // A window manager may give the box its focus after it opened: the default
  // button takes it then, unless a control of the box has it already.
  void activeWindowStatusChanged() override;

  BoxContent& content() { return *content_; }

 private:
  BoxContent* content_;
  std::function<void(int)> answered_;
  bool done_ = false;
};

class BoxQueue {
 public:
  using Answered = std::function<void(int answer)>;

  // centreOn: the window the boxes open over.
  explicit BoxQueue(juce::Component& centreOn) : centreOn_(centreOn) {}
  // Boxes still open or waiting go without an answer.
  ~BoxQueue();

  // Opens the box now, or after those asked before it. answered may be
  // empty; it runs on the message thread once the box has gone.
  void show(const juce::String& title, std::unique_ptr<BoxContent> content, Answered answered);

  // Runs when the last box has gone and the window it opened over has the
  // keyboard focus again: that window gives a sensible control the focus (the
  // control that had it may be gone, or disabled meanwhile). It waits for
  // the focus to arrive there: until then JUCE may still hand it back to the
  // control that had it before the box, as when a window manager passes the
  // focus on after the box has gone.
  std::function<void()> onAllClosed;
  // For that window's focusOfChildComponentChanged: the focus has arrived in
  // it (or left it).
  void ownerFocusChanged();
  // Runs onAllClosed now, without waiting: the window has the keys although
  // JUCE lost track of its focus (see LostFocus.h).
  void focusOwner();

  // The box on the screen, if any.
  BoxWindow* current() { return current_.get(); }
  size_t waiting() const { return waiting_.size(); }

 private:
  struct Box {
    juce::String title;
    std::unique_ptr<BoxContent> content;
    Answered answered;
  };
  void openNext();
  void finished(int answer);
  bool ownerHasFocus() const;

  juce::Component& centreOn_;
  std::unique_ptr<BoxWindow> current_;
  Answered currentAnswered_;
  std::deque<Box> waiting_;
  bool awaitingFocus_ = false;

  JUCE_DECLARE_WEAK_REFERENCEABLE(BoxQueue)
};

}  // namespace corvantide
