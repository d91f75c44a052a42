// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded faces read glyph by glyph lay texts out and draw them exactly
// as JUCE's own typeface of the same data does, whatever was drawn before.
#include <gtest/gtest.h>

#include "window_fonts/FontFileTypeface.h"

namespace corvantide {
namespace {

// Kerned pairs, repeated letters, accents, a dash, a character no face
// here has, and an empty text.
const juce::StringArray kTexts = {"AVATAR To Wa Ty",
                                  "Yoyo LT P. r,",
                                  "Bank A \u2013 128 slots",
                                  "\u00c4\u00d6 \u00e4\u00f6\u00fc \u00df",
                                  "\u4e2d\u6587",
                                  "",
                                  "WAVE AV"};

struct Layout {
  juce::Array<int> glyphs;
  juce::Array<float> offsets;
  float width = 0;
};

Layout layOut(juce::Typeface& face, const juce::String& text) {
  Layout layout;
  face.getGlyphPositions(text, layout.glyphs, layout.offsets);
  layout.width = face.getStringWidth(text);
  return layout;
}

class FontFileTypefaceTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(juce::File(GetParam()).loadFileAsData(data));
    juce_ = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    ASSERT_NE(juce_, nullptr);
  }
  juce::Typeface::Ptr ours() { return FontFileTypeface::make(data.getData(), data.getSize()); }

  juce::ScopedJuceInitialiser_GUI init;
  juce::MemoryBlock data;
  juce::Typeface::Ptr juce_;
};

TEST_P(FontFileTypefaceTest, NamesAndMetricsAreJuces) {
  const auto face = ours();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->getName(), juce_->getName());
  EXPECT_EQ(face->getStyle(), juce_->getStyle());
  EXPECT_EQ(face->getAscent(), juce_->getAscent());
  EXPECT_EQ(face->getDescent(), juce_->getDescent());
  EXPECT_EQ(face->getHeightToPointsFactor(), juce_->getHeightToPointsFactor());
}

// The kerning of a pair is there whichever of its characters came first:
// the texts in order, backwards, and each in a face of its own.
TEST_P(FontFileTypefaceTest, TextsAreLaidOutAsJuceDoesInAnyOrder) {
  juce::StringArray backwards(kTexts);
  std::reverse(backwards.begin(), backwards.end());
  for (const auto& order : {kTexts, backwards}) {
    const auto shared = ours();
    for (const auto& text : order) {
      const auto expected = layOut(*juce_, text);
      for (const auto& face : {shared, ours()}) {
        const auto got = layOut(*face, text);
        EXPECT_EQ(got.glyphs, expected.glyphs) << text;
        EXPECT_EQ(got.offsets, expected.offsets) << text;
        EXPECT_EQ(got.width, expected.width) << text;
      }
    }
  }
}

TEST_P(FontFileTypefaceTest, GlyphOutlinesAreJuces) {
  const auto face = ours();
  for (const auto& text : kTexts) {
    const auto layout = layOut(*juce_, text);
    layOut(*face, text);
    for (const int glyph : layout.glyphs) {
      juce::Path expected, got;
      EXPECT_EQ(face->getOutlineForGlyph(glyph, got), juce_->getOutlineForGlyph(glyph, expected)) << glyph;
      EXPECT_EQ(got.toString(), expected.toString()) << glyph;
    }
  }
}

TEST(FontFileTypeface, DataThatIsNoFontMakesNoFace) {
  const juce::ScopedJuceInitialiser_GUI init;
  const char notAFont[] = "not a font at all";
  EXPECT_EQ(FontFileTypeface::make(notAFont, sizeof notAFont), nullptr);
  EXPECT_EQ(FontFileTypeface::make(notAFont, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EmbeddedFaces, FontFileTypefaceTest, ::testing::ValuesIn([] {
      std::vector<std::string> files;
      for (const auto& file : juce::StringArray::fromTokens(CORVANTIDE_FONT_FILES, "|", ""))
        files.push_back(file.toStdString());
      return files;
    }()),
    [](const ::testing::TestParamInfo<std::string>& param) {
      return juce::File(param.param).getFileNameWithoutExtension().removeCharacters("-").toStdString();
    });

}  // namespace
}  // namespace corvantide
