// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A button drawn from a vector picture, with an optional caption below the
// picture or over it. Hovering lightens it, pressing darkens it, keyboard
// focus draws an accent frame, and a disabled button is faded. Like every
// JUCE button it answers Space and Return while it has the keyboard focus.
//
// The picture is not owned (pictures are shared, VectorImage.h) and must
// outlive the button or be replaced first.
#include <juce_gui_basics/juce_gui_basics.h>

#include "manager/gui/looks/VectorImage.h"

namespace corvantide {

class ToolBarButton : public juce::Button {
 public:
  enum class Caption { Below, Over };
  enum ColourIds {
    captionColourId = 0x2C10001,
    highlightColourId = 0x2C10002,  // the hover and press tint
    focusColourId = 0x2C10003,
  };

  explicit ToolBarButton(const juce::String& name, const juce::String& tooltip = {});

  void setImage(const VectorImage* image);
  const VectorImage* image() const { return image_; }
  // The caption is the button's text (setButtonText); the place and the
  // height (a share of the button's height) say how it is drawn.
  void setCaptionLayout(Caption place, float heightShare);
  // Space left around the picture, as a share of the button's smaller side.
  void setImagePadding(float share);

  void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

 private:
  juce::Rectangle<float> imageArea() const;

  const VectorImage* image_ = nullptr;
  Caption captionPlace_ = Caption::Below;
  float captionShare_ = 0.2f;
  float padding_ = 0.0f;
};

}  // namespace corvantide
