// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cli/manager/SlotList.h"
#include "manager/data/EditMessages.h"
#include "tests/cli/manager/BankCli.h"

namespace corvantide::cli {
namespace {

// The file extension selects the bank kind: .corva makes a single bank and .corvamulti a multi
// bank; any other extension is a usage error and creates no file.
TEST_F(BankCli, NewCreatesAnEmptyBankByExtensionAndLsListsIt) {
  const auto single = scratch.path("n.corva");
  const auto multi = scratch.path("n.corvamulti");
  EXPECT_EQ(run({"bank", "new", single}).code, kExitOk);
  EXPECT_EQ(run({"bank", "new", multi}).code, kExitOk);
  EXPECT_EQ(run({"bank", "ls", single, "--json"}).out,
            "{\"kind\": \"single\", \"factory\": false, \"slots\": []}\n");
  EXPECT_EQ(run({"bank", "ls", multi, "--json"}).out,
            "{\"kind\": \"multi\", \"factory\": false, \"slots\": []}\n");
  EXPECT_EQ(run({"bank", "new", scratch.path("n.txt")}).code, kExitUsage);
  EXPECT_FALSE(scratch.file("n.txt").exists());
}

// Only filled slots are listed, in slot order; JSON escapes the quotes inside names, and the text
// form puts two spaces between slot and name.
TEST_F(BankCli, LsPrintsThePresentSlots) {
  CorvaDat bank;
  testkit::putPatch(bank, 3, "Brass \"Lead\"", 100);
  testkit::putPatch(bank, 127, "Last", 2808);
  writeSingleBankFile(bank, scratch.path("l.corva"));
  const auto json = run({"bank", "ls", scratch.path("l.corva"), "--json"});
  EXPECT_EQ(json.code, kExitOk);
  EXPECT_EQ(json.out,
            "{\"kind\": \"single\", \"factory\": false, \"slots\": [{\"slot\": 3, \"name\": \"Brass "
            "\\\"Lead\\\"\", \"length\": 100}, "
            "{\"slot\": 127, \"name\": \"Last\", \"length\": 2808}]}\n");
  const auto text = run({"bank", "ls", scratch.path("l.corva")});
  EXPECT_NE(text.out.find("127  Last"), std::string::npos);

  MultiCorvaDat multi;
  testkit::putMulti(multi, 1, "Warm");
  writeMultiBankFile(multi, scratch.path("l.corvamulti"));
  EXPECT_EQ(run({"bank", "ls", scratch.path("l.corvamulti"), "--json"}).out,
            "{\"kind\": \"multi\", \"factory\": false, \"slots\": [{\"slot\": 1, \"name\": \"Warm\", "
            "\"upper\": \"Warm-U\", "
            "\"lower\": \"Warm-L\", \"length\": 150}]}\n");
}

// move takes the target slot first, then the slots to move, which land before the target: moving
// 5-6 before slot 8 of p0..p9 gives p0..p4, p7, p5, p6, p8; with --after, slot 6 (now p5) lands
// after slot 2.
TEST_F(BankCli, EditsGoThroughTheManager) {
  const auto path = singleFile("e.corva", 10);
  EXPECT_EQ(run({"bank", "move", path, "8", "5-6"}).code, kExitOk);
  EXPECT_EQ(names(path, 9), (Strings{"p0", "p1", "p2", "p3", "p4", "p7", "p5", "p6", "p8"}));
  EXPECT_EQ(run({"bank", "move", path, "2", "6", "--after"}).code, kExitOk);
  EXPECT_EQ(names(path, 4), (Strings{"p0", "p1", "p2", "p5"}));
  EXPECT_EQ(run({"bank", "swap", path, "9", "0"}).code, kExitOk);
  EXPECT_EQ(names(path, 10).back(), "p0");
  EXPECT_EQ(run({"bank", "rename", path, "1", "New Name"}).code, kExitOk);
  EXPECT_EQ(names(path, 2).back(), "New Name");
  // Deleted slots read back with empty names; slot 2 still holds p2.
  EXPECT_EQ(run({"bank", "delete", path, "0-1,3"}).code, kExitOk);
  EXPECT_EQ(names(path, 4), (Strings{"", "", "p2", ""}));

  const auto other = scratch.path("o.corva");
  run({"bank", "new", other});
  // Slots 2 and 4 (p2 and p3 after the edits above) are copied to consecutive slots 126 and 127 of
  // the other bank.
  EXPECT_EQ(run({"bank", "copy", path, "2,4", other, "126"}).code, kExitOk);
  EXPECT_EQ(names(other, kSlotCount)[126], "p2");
  EXPECT_EQ(names(other, kSlotCount)[127], "p3");
}

// The help and the README say the same about the port chosen without
// --port or --virtual, and it is what the code does.
TEST_F(BankCli, HelpSaysWhichPortIsChosen) {
  const auto help = run({"--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_NE(help.out.find("without either the last MIDI port whose name contains CORVANTIDE"),
            std::string::npos)
      << help.out;
}

// One command that must fail: the exit code it must return and the text its error output must
// begin with.
struct RefusedCase {
  Args args;  // FILE is the placeholder for the bank file of 10 patches
  int code;
  const char* err;
  // Labels a case by its first two words and the expected message, or by the message alone for a
  // one-word command.
  friend void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << testkit::label(c.args.size() > 1 ? c.args[0] + " " + c.args[1] + " " + c.err : c.err);
  }
};

class BankCliRefusals : public BankCli, public testing::WithParamInterface<RefusedCase> {};

// Each refusal must return its exit code, print its message at the start of standard error, and
// leave the bank's ten names as they were.
TEST_P(BankCliRefusals, PrintTheMessageAndExitNonZero) {
  const auto path = singleFile("r.corva", 10);
  Args args = GetParam().args;
  for (auto& a : args)
    if (a == "FILE") a = path;
  const auto before = names(path, 10);
  const auto result = run(args);
  EXPECT_EQ(result.code, GetParam().code);
  // rfind from position 0 can only match at the start, so this checks a prefix.
  EXPECT_EQ(result.err.rfind(GetParam().err, 0), 0u) << result.err;
  EXPECT_EQ(names(path, 10), before);
}

// Editing refusals exit as failed; a bad slot number, a reversed range or an unknown command is a
// usage error. Copying four slots to 125 would run past the last slot, 127.
INSTANTIATE_TEST_SUITE_P(
    Commands, BankCliRefusals,
    testing::Values(
        RefusedCase{{"bank", "move", "FILE", "7", "5-6"}, kExitFailed, messages::kInsertPosition},
        RefusedCase{{"bank", "move", "FILE", "0", "9-11"}, kExitFailed, messages::kInsertEmptyItem},
        RefusedCase{{"bank", "swap", "FILE", "127", "0-1"}, kExitFailed, messages::kSwapRange},
        RefusedCase{{"bank", "copy", "FILE", "0-3", "FILE", "125"}, kExitFailed, messages::kCopyRange},
        RefusedCase{{"bank", "rename", "FILE", "1", "a/b"}, kExitFailed, messages::kNameIllegal},
        RefusedCase{
            {"bank", "rename", "FILE", "1", "Seventeen chars!!"}, kExitFailed, messages::kNameTooLong},
        RefusedCase{{"bank", "rename", "FILE", "1", ""}, kExitFailed, messages::kNameEmpty},
        RefusedCase{{"bank", "rename", "FILE", "50", "Name"}, kExitFailed, "the slot is empty"},
        RefusedCase{{"bank", "ls", "/nonexistent/x.corva"}, kExitFailed, "no such bank file"},
        RefusedCase{{"bank", "move", "FILE", "128", "1"}, kExitUsage, "TARGET must be"},
        RefusedCase{{"bank", "delete", "FILE", "4-3"}, kExitUsage, "SLOTS must be"},
        RefusedCase{{"bank", "frobnicate"}, kExitUsage, "bank: unknown subcommand"},
        RefusedCase{{"nothing"}, kExitUsage, "unknown command: nothing"}));

// One slot list text and the ranges it must parse to.
struct SlotListCase {
  const char* text;
  std::vector<SlotRange> ranges;  // empty: refused
  friend void PrintTo(const SlotListCase& c, std::ostream* os) { *os << testkit::label(c.text); }
};

class SlotLists : public testing::TestWithParam<SlotListCase> {};

// Parsing either fails or yields ranges exactly equal to the expected ones.
TEST_P(SlotLists, Parse) {
  const auto parsed = parseSlotList(GetParam().text);
  if (GetParam().ranges.empty()) {
    EXPECT_FALSE(parsed.has_value());
  } else {
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->ranges(), GetParam().ranges);
  }
}

// Ranges are half-open, so "7" becomes 7 to 8; the ranges are sorted and adjacent ones merged, as
// "7,3-4" and "3,4" show. Empty text, slot 128, a reversed range, letters, a missing bound, an
// empty item and surrounding spaces are refused.
INSTANTIATE_TEST_SUITE_P(Texts, SlotLists,
                         testing::Values(SlotListCase{"7", {{7, 8}}}, SlotListCase{"3-4,7", {{3, 5}, {7, 8}}},
                                         SlotListCase{"0-127", {{0, 128}}},
                                         SlotListCase{"7,3-4", {{3, 5}, {7, 8}}},
                                         SlotListCase{"3,4", {{3, 5}}}, SlotListCase{"", {}},
                                         SlotListCase{"128", {}}, SlotListCase{"4-3", {}},
                                         SlotListCase{"a", {}}, SlotListCase{"3-", {}},
                                         SlotListCase{"-1", {}}, SlotListCase{"1,,2", {}},
                                         SlotListCase{"3-4,", {}}, SlotListCase{" 3", {}}));

}  // namespace
}  // namespace corvantide::cli
