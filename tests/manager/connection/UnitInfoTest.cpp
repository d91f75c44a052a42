// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "manager/connection/CorvaInfoWrapper.h"
#include "manager/connection/FirmwareVersion.h"

namespace corvantide::testkit {
namespace {

// One row: a version number and an edition going in, and the text formatFirmwareVersion must give
// for them.
struct VersionCase {
  int version;
  int edition;
  const char* shown;
};

class FirmwareVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(FirmwareVersion, Reads) {
  EXPECT_EQ(formatFirmwareVersion(GetParam().version, GetParam().edition).toStdString(), GetParam().shown);
}

// The same number can read differently by edition: 1802 shows as 1.802 on editions 1 and 2 but
// 1.202 on 3 and 4. 0xFFFF on edition 3 gives x.xxx, and 65534 on edition 1 gives 6.5534.
INSTANTIATE_TEST_SUITE_P(Cases, FirmwareVersion,
                         ::testing::Values(VersionCase{1502, 1, "1.502"}, VersionCase{1502, 3, "1.502"},
                                           VersionCase{1802, 1, "1.802"}, VersionCase{1802, 2, "1.802"},
                                           VersionCase{1802, 3, "1.202"}, VersionCase{1802, 4, "1.202"},
                                           VersionCase{2699, 4, "2.099"}, VersionCase{1950, 3, "1.350"},
                                           VersionCase{0xFFFF, 3, "x.xxx"}, VersionCase{7, 3, "7."},
                                           VersionCase{65534, 1, "6.5534"}));

// Logs each notification as name:payload into one log shared by several listeners, so the order in
// which listeners are told can be checked.
struct Named : CorvaInfoWrapper {
  Named(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void bankListReceived(const juce::StringArray& names) override {
    log_.push_back(name_ + ":" + names.joinIntoString(",").toStdString());
  }
  void hardwareInfoReceived(int info) override {
    // The packed value is split again with editionOf and versionOf, so packHardwareInfo(3, 1502)
    // shows as 3/1502.
    log_.push_back(name_ + ":" + std::to_string(editionOf(info)) + "/" + std::to_string(versionOf(info)));
  }
  std::vector<std::string>& log_;
  std::string name_;
};

// Listeners are told newest first: third, second, first. The inner two leave the list when their
// scope ends, so the last notification reaches only first.
TEST(CorvaInfoWrapperList, ToldNewestFirstWhileAlive) {
  std::vector<std::string> log;
  Named first(log, "first");
  {
    Named second(log, "second");
    Named third(log, "third");
    CorvaInfoWrapper::notifyBankList(juce::StringArray("A", "B"));
    CorvaInfoWrapper::notifyHardwareInfo(CorvaInfoWrapper::packHardwareInfo(3, 1502));
  }
  CorvaInfoWrapper::notifyHardwareInfo(CorvaInfoWrapper::packHardwareInfo(1, 0xFFFF));
  EXPECT_THAT(log, ::testing::ElementsAre("third:A,B", "second:A,B", "first:A,B", "third:3/1502",
                                          "second:3/1502", "first:3/1502", "first:1/65535"));
}

// Destroyer is built after older and so is told first; it deletes older inside its handler. The
// notification must then not reach the deleted listener, so only the destroyer's line appears.
TEST(CorvaInfoWrapperList, AListenerMayDestroyAnotherWhileTold) {
  std::vector<std::string> log;
  auto older = std::make_unique<Named>(log, "older");
  struct Destroyer : Named {
    Destroyer(std::vector<std::string>& l, std::unique_ptr<Named>& v) : Named(l, "destroyer"), victim(v) {}
    void hardwareInfoReceived(int info) override {
      Named::hardwareInfoReceived(info);
      victim.reset();
    }
    std::unique_ptr<Named>& victim;
  } destroyer(log, older);
  CorvaInfoWrapper::notifyHardwareInfo(CorvaInfoWrapper::packHardwareInfo(2, 1502));
  EXPECT_THAT(log, ::testing::ElementsAre("destroyer:2/1502"));
}

}  // namespace
}  // namespace corvantide::testkit
