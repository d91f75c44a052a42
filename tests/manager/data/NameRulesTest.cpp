// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/NameRules.h"

#include <gtest/gtest.h>

#include "tests/manager/data/TestPatches.h"

#include "manager/data/EditMessages.h"

namespace corvantide {
namespace {

struct NameCase {
  const char* utf8;
  const char* problem;  // null: accepted
  // gtest prints a parameter through this PrintTo, so failure messages and case labels show the
  // name through testkit::label, with every byte other than a letter or digit shown as '_'.
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << testkit::label(c.utf8); }
};

class NameCheck : public testing::TestWithParam<NameCase> {};

// The problem is compared by its full message text, so a case fails both when another problem is
// named and when a message's wording changes.
TEST_P(NameCheck, AcceptsOrNamesTheProblem) {
  const auto result = renameProblem(juce::String::fromUTF8(GetParam().utf8));
  if (GetParam().problem == nullptr) {
    // The streamed text is evaluated only when the check fails, which is when a value is present,
    // so the dereference never meets an empty optional.
    EXPECT_FALSE(result.has_value()) << *result;
  } else {
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->toStdString(), GetParam().problem);
  }
}

// The limit is sixteen characters: "Sixteen chars ok" has 16 and passes, while "Seventeen chars!!"
// has 17 and is too long. A blank inside a name is allowed, and an empty name gets its own
// message.
INSTANTIATE_TEST_SUITE_P(
    Names, NameCheck,
    testing::Values(NameCase{"Sixteen chars ok", nullptr}, NameCase{"with blank", nullptr},
                    NameCase{"Seventeen chars!!", messages::kNameTooLong},
                    // the length is checked before the characters
                    NameCase{"Seventeen chars/!", messages::kNameTooLong},
                    NameCase{"Caf\xc3\xa9", messages::kNameIllegal}, NameCase{"a/b", messages::kNameIllegal},
                    NameCase{"a\\b", messages::kNameIllegal}, NameCase{"a:b", messages::kNameIllegal},
                    NameCase{"a*b", messages::kNameIllegal}, NameCase{"a?b", messages::kNameIllegal},
                    NameCase{"a\"b", messages::kNameIllegal}, NameCase{"a<b", messages::kNameIllegal},
                    NameCase{"a>b", messages::kNameIllegal}, NameCase{"a|b", messages::kNameIllegal},
                    NameCase{"", messages::kNameEmpty},
                    // control characters are no more a name's than non-ASCII ones
                    NameCase{"tab\there", messages::kNameIllegal},
                    NameCase{"two\nlines", messages::kNameIllegal},
                    NameCase{"del\x7f", messages::kNameIllegal}));

// Names from the command line arrive as bytes, which need not be UTF-8:
// they are checked as they are, before anything converts them.
TEST(NameCheck, BytesThatAreNoUtf8AreRefusedAsIllegal) {
  // Every one of these is refused as illegal, including the twenty-byte one that is also longer
  // than sixteen, so for raw bytes a broken encoding is reported before the length; plain ASCII of
  // seventeen bytes still gets the length message.
  for (const char* bytes :
       {"caf\xe9", "\xff\xfe\xfd", "\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80",
        "\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9"})
    EXPECT_EQ(bytesRenameProblem(bytes), std::string(messages::kNameIllegal)) << testkit::label(bytes);
  EXPECT_EQ(bytesRenameProblem("Plain Name"), std::nullopt);
  EXPECT_EQ(bytesRenameProblem("Seventeen chars!!"), std::string(messages::kNameTooLong));
}

TEST(NameCheck, MessagesAreExact) {
  // The message is compared in full, backslash and quote included, so any change to its wording
  // must be made here as well.
  EXPECT_STREQ(
      messages::kNameIllegal,
      "The new name contains illegal characters. \\/:*?\"<>| and non-ASCII characters are not allowed.");
  // Sixteen accented letters are sixteen characters, not too long, but illegal.
  EXPECT_EQ(
      nameProblem(juce::String::fromUTF8("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"))
          ->toStdString(),
      messages::kNameIllegal);
}

struct PartCase {
  const char* multi;
  const char* upper;
  const char* lower;
  friend void PrintTo(const PartCase& c, std::ostream* os) { *os << testkit::label(c.multi); }
};

class PartNames : public testing::TestWithParam<PartCase> {};

TEST_P(PartNames, DeriveFromTheMultiName) {
  // Both part names are derived from the same multi name, each on its own.
  EXPECT_EQ(derivePartName(GetParam().multi, NamePart::Upper), GetParam().upper);
  EXPECT_EQ(derivePartName(GetParam().multi, NamePart::Lower), GetParam().lower);
}

// A part name stays within sixteen characters: the multi name is cut to fourteen before "-U" or
// "-L" is added, so "Pad Strings Warm" gives "Pad Strings Wa-U", while the fourteen characters of
// "Fourteen chars" stay whole. A name that already ends in the part's own suffix is kept as it is
// ("Bells-U"), but the other part's suffix is still appended after it ("Bells-U-L").
INSTANTIATE_TEST_SUITE_P(Names, PartNames,
                         testing::Values(PartCase{"Pad Strings Warm", "Pad Strings Wa-U", "Pad Strings Wa-L"},
                                         PartCase{"Bells-U", "Bells-U", "Bells-U-L"},
                                         PartCase{"Choir-L", "Choir-L-U", "Choir-L"},
                                         PartCase{"Fourteen chars", "Fourteen chars-U", "Fourteen chars-L"},
                                         PartCase{"", "-U", "-L"}));

}  // namespace
}  // namespace corvantide
