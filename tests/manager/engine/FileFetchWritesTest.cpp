// SPDX-License-Identifier: GPL-3.0-or-later
// The bank files of a fetch are written at most every 250 ms and once at the
// end, and a writing that fails is told.
#include <gtest/gtest.h>

#include <memory>

#include "manager/engine/FileFetchWrites.h"

namespace corvantide {
namespace {

// Bank data that counts its writings and its listeners' notices.
class CountingData final : public BankDatBase, private BankDatBase::Listener {
 public:
  CountingData() { addListener(this); }
  DataInfo getDataInfo() const override { return {}; }
  int setPatch(int, const uint8_t*, int) override {
    saveAndNotify();
    return 1;
  }
  int save() override {
    ++saves;
    return result;
  }
  void dataChanged(DataKind, int, const std::string&) override { ++notices; }

  int saves = 0;
  int notices = 0;
  int result = kSaved;
};

class FileFetchWritesTest : public ::testing::Test {
 protected:
  // A patch arrives at `ms`.
  bool arrive(CountingData& data, int64_t ms) {
    now = ms;
    writes.hold(data);
    data.setPatch(0, nullptr, 0);
    return writes.writeDue();
  }

  int64_t now = 1000;
  FileFetchWrites writes{[this] { return now; }};
};

TEST_F(FileFetchWritesTest, WritesAtMostEveryQuarterSecondAndOnceAtTheEnd) {
  CountingData data;
  for (int64_t ms : {1000, 1100, 1249}) ASSERT_TRUE(arrive(data, ms));
  EXPECT_EQ(data.saves, 0);
  EXPECT_EQ(data.notices, 0) << "the browsers are told with the writing";
  ASSERT_TRUE(arrive(data, 1250));
  EXPECT_EQ(data.saves, 1);
  EXPECT_EQ(data.notices, 1);
  ASSERT_TRUE(arrive(data, 1300));
  EXPECT_EQ(data.saves, 1);
  EXPECT_TRUE(writes.writeAll());
  EXPECT_EQ(data.saves, 2) << "what came after the last writing";
  EXPECT_EQ(data.notices, 2);
  data.setPatch(0, nullptr, 0);
  EXPECT_EQ(data.saves, 3) << "no longer held: a change is written at once";
  EXPECT_TRUE(writes.writeAll());
  EXPECT_EQ(data.saves, 3);
}

TEST_F(FileFetchWritesTest, AFailedWritingIsToldAndDataThatWentIsForgotten) {
  CountingData failing;
  failing.result = kSaveFailed;
  auto gone = std::make_unique<CountingData>();
  ASSERT_TRUE(arrive(failing, 1000));
  ASSERT_TRUE(arrive(*gone, 1010));
  gone.reset();
  EXPECT_FALSE(arrive(failing, 1300));
  EXPECT_EQ(failing.saves, 1);
  failing.setPatch(0, nullptr, 0);
  EXPECT_FALSE(writes.writeAll());
  EXPECT_EQ(failing.saves, 2);
}

}  // namespace
}  // namespace corvantide
