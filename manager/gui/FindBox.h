// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find box above the browsers (Ctrl+F): a text field and the slots found,
// asked for again at every key typed. Answers come later (searches run off
// the message thread); the list keeps the last answer until the one to the
// latest text is there, and answers to older texts are dropped. Return (or a
// double click) chooses the selected slot, or the first; Return before the
// answer to the latest text chooses from that answer when it comes. Down
// moves into the list; Escape closes the box.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "manager/data/SlotSearch.h"

namespace corvantide {

class FindBox : public juce::Component, private juce::ListBoxModel, private juce::TextEditor::Listener {
 public:
  // Asks for the slots found for a text (not empty); the question's number,
  // which showAnswer() gets back with them.
  using Ask = std::function<int(const std::string& text)>;
  using Chosen = std::function<void(const SlotRef& slot)>;
  static constexpr int kFieldHeight = 28;
  static constexpr int kRowHeight = 22;
  static constexpr int kMaxRows = 14;
  // Under the field while the first answer to a text is to come.
  static constexpr const char* kSearchingText = "Searching...";

  FindBox(Ask ask, Chosen chosen);
  ~FindBox() override;

  // Shows the box with the field focused and its text selected.
  void open();
  void close();
  // Asks again for the text in the field.
  void search();
  // The slots found for question `question`; kept only when it is the latest.
  void showAnswer(int question, std::vector<SlotRef> slots);
  // Whether the answer to the latest text is still to come.
  bool isWaiting() const { return waitingFor_ != 0; }

  juce::TextEditor& field() { return field_; }
  juce::ListBox& list() { return list_; }
  const std::vector<SlotRef>& results() const { return results_; }
  // How a result reads in the list: "Warm Pad 1 - Packs/lead.corva, slot 3".
  juce::String rowText(int row) const;

  void paint(juce::Graphics& g) override;
  void resized() override;
  bool keyPressed(const juce::KeyPress& key) override;

 private:
  int getNumRows() override { return static_cast<int>(results_.size()); }
  void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
  void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override { choose(row); }
  void returnKeyPressed(int row) override { choose(row); }
  void textEditorTextChanged(juce::TextEditor&) override { search(); }
  void textEditorReturnKeyPressed(juce::TextEditor&) override;
  void textEditorEscapeKeyPressed(juce::TextEditor&) override { close(); }
  void choose(int row);
  void showResults(std::vector<SlotRef> slots);

  // Down in the field moves into the list (the field would take it itself).
  struct DownIntoList : juce::KeyListener {
    explicit DownIntoList(FindBox& box) : box_(box) {}
    bool keyPressed(const juce::KeyPress& key, juce::Component*) override;
    FindBox& box_;
  };

  Ask ask_;
  Chosen chosen_;
  int waitingFor_ = 0;  // the latest question while its answer is to come
  bool chooseOnAnswer_ = false;
  juce::TextEditor field_;
  juce::ListBox list_;
  std::vector<SlotRef> results_;
  DownIntoList downIntoList_{*this};
};

}  // namespace corvantide
