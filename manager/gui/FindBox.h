// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find box above the browsers (Ctrl+F): a text field and the slots found,
// listed again at every key typed. Return (or a double click) chooses the
// selected slot, or the first; Down moves into the list; Escape closes it.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "manager/data/SlotSearch.h"

namespace corvantide {

class FindBox : public juce::Component, private juce::ListBoxModel, private juce::TextEditor::Listener {
 public:
  using Search = std::function<std::vector<SlotRef>(const std::string& text)>;
  using Chosen = std::function<void(const SlotRef& slot)>;
  static constexpr int kFieldHeight = 28;
  static constexpr int kRowHeight = 22;
  static constexpr int kMaxRows = 14;

  FindBox(Search search, Chosen chosen);
  ~FindBox() override;

  // Shows the box with the field focused and its text selected.
  void open();
  void close();
  // Searches again for the text in the field.
  void search();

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

  // Down in the field moves into the list (the field would take it itself).
  struct DownIntoList : juce::KeyListener {
    explicit DownIntoList(FindBox& box) : box_(box) {}
    bool keyPressed(const juce::KeyPress& key, juce::Component*) override;
    FindBox& box_;
  };

  Search search_;
  Chosen chosen_;
  juce::TextEditor field_;
  juce::ListBox list_;
  std::vector<SlotRef> results_;
  DownIntoList downIntoList_{*this};
};

}  // namespace corvantide
