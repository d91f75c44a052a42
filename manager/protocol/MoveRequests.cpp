// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/protocol/MoveRequests.h"

namespace corvantide {

std::vector<InsertStep> splitMove(int target, const SlotSelection& selection) {
  if (selection.numRanges() <= 1) return {{selection, target}};
  std::vector<InsertStep> steps;
  const int first = selection.first();
  const int last = selection.last();
  int sent = 0;  // slots already moved in front of the target
  auto send = [&](int start, int end, int position) {
    steps.push_back({SlotSelection::range(start, end), position});
  };

  if (target <= first) {
    // Every range lands behind the ones before it; nothing below it moved.
    for (const auto& r : selection.ranges()) {
      send(r.start, r.end, target + sent);
      sent += r.end - r.start;
    }
  } else if (last < target) {
    // Each earlier range left the bank below this one: it slid down by them.
    for (const auto& r : selection.ranges()) {
      send(r.start - sent, r.end - sent, target);
      sent += r.end - r.start;
    }
  } else {
    int behind = 0;  // slots of ranges at or above the target, already placed
    for (const auto& r : selection.ranges()) {
      if (r.start < target) {
        send(r.start - sent, r.end - sent, target);
        sent += r.end - r.start;
      } else {
        if (r.start > target) send(r.start, r.end, target + behind);
        behind += r.end - r.start;
      }
    }
  }
  return steps;
}

}  // namespace corvantide
