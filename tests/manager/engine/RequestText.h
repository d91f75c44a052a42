// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Requests written as short text, so that tests compare whole sequences:
// "24", "2 b3", "4 b1 s5>20", "6 b2 s10 len64", "8 b3 s5 Name",
// "14 b1 s10 <b0 2-3", "16 b0 p5 2-3", "18 ...", "36 t4", ...
#include <string>
#include <vector>

#include "manager/engine/MsgProc.h"
#include "manager/protocol/Requests.h"

namespace corvantide::testkit {

// Each range is half-open, so one holding a single slot prints just its start, and a wider one
// prints start to end minus one. For example, ranges {1,3} and {7,8} give "1-2,7". Commas go only
// between ranges, and an empty selection gives "".
inline std::string slotsText(const SlotSelection& selection) {
  std::string text;
  for (const auto& r : selection.ranges())
    text += (text.empty() ? "" : ",") + std::to_string(r.start) +
            (r.end - r.start > 1 ? "-" + std::to_string(r.end - 1) : "");
  return text;
}

// The first cast that matches the message's dynamic type picks the format. Types with no case, and
// types whose fields the tests do not compare, print only their numeric code. For example, a fetch
// of bank 1 slot 5 into slot 20 reads "4 b1 s5>20".
inline std::string requestText(const CommMessage& m) {
  const std::string code = std::to_string(m.code);
  auto bs = [](int bank, int slot) { return " b" + std::to_string(bank) + " s" + std::to_string(slot); };
  if (auto* r = dynamic_cast<const ReqGetPatchListMsg*>(&m)) return code + " b" + std::to_string(r->bankCode);
  if (auto* r = dynamic_cast<const ReqFetchMsg*>(&m))
    return code + bs(r->bankCode, r->slot) + ">" + std::to_string(r->destSlot);
  if (auto* r = dynamic_cast<const ReqDataMsg*>(&m))
    return code + bs(r->bankCode, r->slot) + " len" + std::to_string(r->dataLength);
  if (auto* r = dynamic_cast<const ReqRenameMsg*>(&m)) return code + bs(r->bankCode, r->slot) + " " + r->name;
  if (auto* r = dynamic_cast<const ReqCoverPatchMsg*>(&m))
    return code + bs(r->destBankCode, r->destSlot) + " <b" + std::to_string(r->sourceBankCode) + " " +
           slotsText(r->selection);
  if (auto* r = dynamic_cast<const ReqBlockMsg*>(&m))
    return code + " b" + std::to_string(r->bankCode) + " p" + std::to_string(r->position) + " " +
           slotsText(r->selection);
  if (auto* r = dynamic_cast<const ReqGetMicroTuning*>(&m)) return code + " t" + std::to_string(r->index);
  if (auto* r = dynamic_cast<const ReqSetMicroTuning*>(&m))
    return code + " t" + std::to_string(r->index) + " len" + std::to_string(r->dataLength);
  if (auto* r = dynamic_cast<const ReqSetFavMsg*>(&m)) return code + " n" + std::to_string(r->count);
  return code;
}

// The list order is kept, so a test can compare a whole queue against one vector of lines.
inline std::vector<std::string> listText(const MsgProc::RequestList& list) {
  std::vector<std::string> out;
  for (const auto& m : list) out.push_back(requestText(static_cast<const CommMessage&>(*m)));
  return out;
}

}  // namespace corvantide::testkit
