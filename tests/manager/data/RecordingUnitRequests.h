// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A transfer engine that only writes down what it was asked for, one line per
// sequence, so that tests check unit-bank operations by their requests.

#include <sstream>
#include <string>
#include <vector>

#include "manager/data/CorvaBank.h"
#include "manager/data/MultiCorvaBank.h"
#include "manager/data/UnitRequests.h"

namespace corvantide::testkit {

// Each range is written as its first and last slot, the exclusive end turned inclusive, with
// commas between ranges: ranges {3,5} and {6,7} read "3-4,6-6".
inline std::string describe(const SlotSelection& selection) {
  std::string text;
  for (const auto& r : selection.ranges())
    text += (text.empty() ? "" : ",") + std::to_string(r.start) + "-" + std::to_string(r.end - 1);
  return text;
}

class RecordingUnitRequests : public UnitRequests {
 public:
  // One line per request, in the order the bank made them, such as "moveOnUnit 2 0 3-4"; tests
  // compare the whole list at once.
  std::vector<std::string> calls;

  // The bank reference is not touched, so a recorded open fills nothing; only the request is kept.
  void openUnitBank(int bank, CorvaBank&) override { add("openUnitBank", bank); }
  void openUnitMultiBank(int multiBank, MultiCorvaBank&) override { add("openUnitMultiBank", multiBank); }
  void readPatches(int bank, const SlotSelection& s, CorvaDat&, int first) override {
    add("readPatches", bank, describe(s), first);
  }
  void readMultis(int multiBank, const SlotSelection& s, MultiCorvaDat&, int first) override {
    add("readMultis", multiBank, describe(s), first);
  }
  void writePatches(const CorvaDat&, const SlotSelection& s, int bank, int first, CorvaBank*) override {
    // The burn flag is read from the base at the moment of the call and logged as 1 or 0, since
    // the stream prints a bool as a number.
    add("writePatches", bank, describe(s), first, burnAfterWrite());
  }
  void writeMultis(const MultiCorvaDat&, const SlotSelection& s, int multiBank, int first,
                   MultiCorvaBank*) override {
    add("writeMultis", multiBank, describe(s), first, burnAfterWrite());
  }
  void writePatchesCycling(const CorvaDat&, const SlotSelection& s, int count, int bank, int first,
                           CorvaBank*) override {
    add("writePatchesCycling", bank, describe(s), count, first, burnAfterWrite());
  }
  void writeMultisCycling(const MultiCorvaDat&, const SlotSelection& s, int count, int multiBank, int first,
                          MultiCorvaBank*) override {
    add("writeMultisCycling", multiBank, describe(s), count, first, burnAfterWrite());
  }
  void renameOnUnit(int bankCode, int slot, const std::string& name, UnitBankBase&) override {
    add("renameOnUnit", bankCode, slot, name);
  }
  void renameMultiOnUnit(int multiBank, int slot, const std::vector<std::string>& names,
                         MultiCorvaBank&) override {
    // The three names are logged in the order given; the multi bank tests pass the multi name,
    // then the upper and lower part names.
    add("renameMultiOnUnit", multiBank, slot, names[0], names[1], names[2]);
  }
  void moveOnUnit(int bankCode, int position, const SlotSelection& s, UnitBankBase&) override {
    add("moveOnUnit", bankCode, position, describe(s));
  }
  void swapOnUnit(int bankCode, int position, const SlotSelection& s, UnitBankBase&) override {
    add("swapOnUnit", bankCode, position, describe(s));
  }
  void copyOnUnit(UnitBankBase& source, const SlotSelection& s, UnitBankBase& destination,
                  int slot) override {
    // Both banks are logged by their names bank code, so one line shows which bank a copy came
    // from and which it went to.
    add("copyOnUnit", source.namesBankCode(), describe(s), destination.namesBankCode(), slot);
  }

 private:
  // The fold writes each value after a space, in argument order, through the value's own
  // operator<<, so strings appear bare and integers in decimal.
  template <typename... Values>
  void add(const char* name, const Values&... values) {
    std::ostringstream line;
    line << name;
    ((line << ' ' << values), ...);
    calls.push_back(line.str());
  }
};

}  // namespace corvantide::testkit
