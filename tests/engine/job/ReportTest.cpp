// SPDX-License-Identifier: GPL-3.0-or-later
// What the job's reports look like: the time stamp by profile and type, the
// size bound, and when nothing is reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Report.h"
#include "tests/engine/job/JobFixture.h"

namespace corvantide::testkit {
namespace {

using ::testing::ElementsAre;

struct Sink {
  std::vector<Message> got;
  MessageSink sink = [this](int type, const std::string& text) { got.push_back({type, text}); };
};

// The expected messages show that progress (type 1) arrives without a stamp, that every other
// non-zero type, including 7, gets the stamp in front of its text, and that type 0 is not
// delivered at all. The progress text also shows rounding: 99.5 formatted with "%.0f" comes out as
// "100".
TEST(Report, WindowsStampsEveryTypeButProgressWithTheLocalTime) {
  Sink s;
  // The clock is pinned to FixedTime, so the stamp text is the same on every run and can be
  // compared literally.
  const JobClock clock = [] { return FixedTime(); };
  const Reporter reporter(s.sink, EngineProfile::Windows, clock);
  reporter.Report(MSG_PROGRESS, "%.0f", 99.5);
  reporter.Report(MSG_INFO, "Open USB success.");
  reporter.Report(7, "Target ver =%d", 2);
  reporter.Report(0, "dropped");
  EXPECT_THAT(s.got, ElementsAre(Message{1, "100"}, Message{2, "2026/03/04 05:06:07 Open USB success."},
                                 Message{7, "2026/03/04 05:06:07 Target ver =2"}));
}

// The second call hands Reporter an empty MessageSink, and the test has no expectation on it. It
// passes only if Report returns without calling the empty function object, which would otherwise
// throw.
TEST(Report, MacOSStampsNothingAndAbsentSinkGetsNothing) {
  Sink s;
  const JobClock clock = [] { return FixedTime(); };
  Reporter(s.sink, EngineProfile::MacOS, clock).Report(MSG_ERROR, "Checksum error.");
  EXPECT_THAT(s.got, ElementsAre(Message{3, "Checksum error."}));
  const MessageSink none;
  Reporter(none, EngineProfile::Windows, clock).Report(MSG_ERROR, "nobody hears this");
}

// The 3000-character text is cut so that the delivered string is 1023 bytes long. The 20-byte
// stamp and its trailing space are counted in that limit, which leaves 1003 of the 'x' characters.
TEST(Report, TextsStayBelow1024Bytes) {
  Sink s;
  const JobClock clock = [] { return FixedTime(); };
  const std::string longText(3000, 'x');
  Reporter(s.sink, EngineProfile::Windows, clock).Report(MSG_TRACE, "%s", longText.c_str());
  ASSERT_EQ(s.got.size(), 1u);
  EXPECT_EQ(s.got[0].text.size(), 1023u);
  EXPECT_EQ(s.got[0].text.substr(0, 20), "2026/03/04 05:06:07 ");
}

}  // namespace
}  // namespace corvantide::testkit
