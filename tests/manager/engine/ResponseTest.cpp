// SPDX-License-Identifier: GPL-3.0-or-later
// How the engine feeds the queue and what each response does to its target.
#include <memory>

#include "manager/data/CorvaBank.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/FavouriteList.h"
#include "manager/data/MultiCorvaBank.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/data/TuningStore.h"
#include "manager/protocol/Responses.h"
#include "tests/manager/engine/EngineTestSupport.h"

namespace corvantide {
namespace {

using Lines = std::vector<std::string>;
using testkit::namedPatch;

// Bank and slot are cut to uint8_t, so a code such as 0x81 arrives as 129. The message comes back
// as a raw pointer for the test to pass to respond.
template <typename Msg>
Msg* slotResponse(int bank, int slot) {
  auto* r = new Msg();
  r->bankCode = static_cast<uint8_t>(bank);
  r->slot = static_cast<uint8_t>(slot);
  return r;
}

RespGetPatchListMsg* patchList(int bank, juce::StringArray names) {
  auto* r = new RespGetPatchListMsg();
  r->bankCode = static_cast<uint8_t>(bank);
  r->names = std::move(names);
  return r;
}

// The data array is filled from its start with no bounds check, so the bytes must fit in it. The
// length field is set to the number of bytes copied.
template <typename Msg>
Msg* dataResponse(int bank, int slot, const testkit::Bytes& bytes) {
  auto* r = slotResponse<Msg>(bank, slot);
  std::copy(bytes.begin(), bytes.end(), r->data.begin());
  r->dataLength = static_cast<int>(bytes.size());
  return r;
}

// Each engine callback writes into a field here, so a test can check what a response delivered.
class Responses : public testkit::EngineTest {
 protected:
  Responses() {
    EngineCallbacks callbacks;
    callbacks.bankListReceived = [this](const juce::StringArray& names) { bankList = names; };
    callbacks.hardwareInfoReceived = [this](int info) { hardwareInfo = info; };
    callbacks.tuningStored = [this] { ++tuningsStored; };
    engine.setCallbacks(callbacks);
  }

  // Answers the keep-silence request at the front.
  void passSilence() {
    // The tick moves pending requests into flight. Each sequence opens with keep-silence ("24"),
    // so that request must be at the front before its answer is given. A failed ASSERT only leaves
    // this helper.
    engine.tick();
    ASSERT_FALSE(engine.inFlightList().empty());
    ASSERT_EQ(inFlight().front(), "24");
    respond(new RespKeepSlienceMsg());
  }
  // An empty string stands for nothing in flight, so comparisons never index an empty list.
  std::string front() const { return inFlight().empty() ? "" : inFlight().front(); }

  // These bank numbers match the bank codes that the responses below name: 2 for single patches
  // and 1 for the multi.
  CorvaBank unitBank{2, engine};
  MultiCorvaBank unitMulti{1, engine};
  juce::StringArray bankList;
  int hardwareInfo = 0;
  int tuningsStored = 0;
};

// The two dropped posts leave the lone leave request ("26"). The 40-slot read adds "24", 40
// fetches and "26". That makes 43 requests: 31 go into flight and 12 wait.
TEST_F(Responses, AtMost31InFlightAndDroppedRequestsNeverReachTheQueue) {
  CorvaDat file;
  engine.post(new ReqDownloadMsg(0, 0, nullptr, 0, nullptr));  // no data: dropped
  engine.post(new ReqLeaveSlienceMsg());
  engine.post(new CommMessage(REQ_SET_PATCH_CONTENT_TMP));  // no encoder: dropped
  engine.readPatches(0, SlotSelection::range(0, 40), file, 0);
  engine.tick();
  EXPECT_EQ(engine.inFlightList().size(), 31u);
  EXPECT_EQ(link.queue().queuedCount(), 31);
  EXPECT_EQ(engine.pendingList().size(), 12u);
  EXPECT_EQ(inFlight()[0], "26");
  EXPECT_FALSE(engine.unitAnswered()) << "handing on a keep-silence request clears the flag";

  // Answering the front removes it. The next tick then moves one waiting request in, keeping 31 in
  // flight and leaving 11 pending.
  respond(new RespLeaveSlienceMsg());
  EXPECT_TRUE(engine.unitAnswered());
  engine.tick();
  EXPECT_EQ(engine.inFlightList().size(), 31u);
  EXPECT_EQ(engine.pendingList().size(), 11u);
}

TEST_F(Responses, NamesPatchesAndRecordsReachTheirTargets) {
  auto file = std::make_unique<CorvaDat>();
  auto multiFile = std::make_unique<MultiCorvaDat>();
  engine.openUnitBank(2, unitBank);
  engine.openUnitMultiBank(1, unitMulti);
  // Slot 7 of bank 3 goes into slot 20 of the file. The multi read that follows asks for its parts
  // from banks 9 and 14 and its record from bank 1.
  engine.readPatches(3, SlotSelection::range(7, 8), *file, 20);
  engine.readMultis(1, SlotSelection::range(4, 5), *multiFile, 0);
  passSilence();
  respond(patchList(3, {"X"}));  // another bank: stays
  EXPECT_EQ(front(), "2 b2");
  // Names land by position, so "Two" goes to slot 1 of the cached bank.
  respond(patchList(2, {"One", "Two"}));
  EXPECT_EQ(unitBank.getName(1), "Two");
  respond(new RespLeaveSlienceMsg());

  passSilence();
  respond(patchList(9, {"Up"}));
  respond(patchList(14, {"Low"}));
  respond(patchList(0x81, {"Multi"}));
  respond(new RespLeaveSlienceMsg());
  // The upper name comes from bank 9, the lower from 14 and the multi name from 129 (0x81). All
  // three land in slot 0.
  EXPECT_EQ(unitMulti.getUpperName(0) + unitMulti.getLowerName(0) + unitMulti.getName(0), "UpLowMulti");

  passSilence();
  const auto patch = namedPatch("Fetched", 300);
  respond(dataResponse<RespUploadMsg>(3, 8, patch));  // another slot: stays
  // getPatch returns 0 for an empty slot, which shows the slot-8 answer wrote nothing.
  EXPECT_EQ(file->getPatch(20, nullptr), 0);
  respond(dataResponse<RespUploadMsg>(3, 7, patch));
  EXPECT_EQ(file->getName(20), "Fetched");
  EXPECT_EQ(file->getPatch(20, nullptr), 300);
  respond(new RespLeaveSlienceMsg());

  passSilence();
  respond(dataResponse<RespUploadMsg>(9, 4, namedPatch("U", 50)));
  respond(dataResponse<RespUploadMsg>(14, 4, namedPatch("L", 60)));
  testkit::Bytes record(40, 0);
  record[2] = 'M';
  respond(dataResponse<RespGetMultiPatchMsg>(1, 5, record));  // another slot: stays
  EXPECT_EQ(front(), "32 b1 s4>0");
  respond(dataResponse<RespGetMultiPatchMsg>(1, 4, record));
  MultiPatchRecord got;
  // The stored multi length is the sum of its pieces: upper 50, lower 60 and record 40, which
  // gives 150.
  EXPECT_EQ(multiFile->getMultiPatch(0, got), 150);
  EXPECT_EQ(multiFile->getName(0) + multiFile->getUpperName(0) + multiFile->getLowerName(0), "MUL");
  // Only the leave request of the multi read is still unanswered.
  EXPECT_EQ(inFlight(), Lines{"26"});
}

TEST_F(Responses, ConfirmationsMirrorTheUnitsChangesOnTheCachedBank) {
  unitBank.applyUnitNames(2, {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"});
  CorvaBank other{5, engine};
  other.applyUnitNames(5, {"S0", "S1", "S2"});
  CorvaDat file;
  const auto patch = namedPatch("Sent");
  file.fillSlot(0, patch.data(), static_cast<int>(patch.size()));

  engine.renameOnUnit(2, 3, "Renamed", unitBank);
  engine.moveOnUnit(2, 0, SlotSelection::range(3, 5), unitBank);
  engine.swapOnUnit(2, 8, SlotSelection::range(0, 1), unitBank);
  engine.copyOnUnit(other, SlotSelection::range(1, 3), unitBank, 6);
  engine.writePatches(file, SlotSelection::range(0, 1), 2, 9, &unitBank);
  // The loop is capped at 60 steps so a stuck engine cannot hang the test. Each step answers the
  // front by its code. Other codes, such as 24, 26 and 20, get an empty answer with code plus one.
  for (int step = 0; step < 60 && !engine.idle(); ++step) {
    engine.tick();
    // The loop runs only while the engine is not idle, so after the tick something is expected in
    // flight here.
    const auto& r = static_cast<const CommMessage&>(*engine.inFlightList().front());
    if (r.code == REQ_SET_PATCH_NAME) {
      respond(slotResponse<RespRenameMsg>(2, 4));  // another slot: stays
      ASSERT_EQ(front(), "8 b2 s3 Renamed");
      respond(slotResponse<RespRenameMsg>(2, 3));
    } else if (r.code == REQ_INSERT_PATCH) {
      respond(slotResponse<RespInsertPatchMsg>(2, 0));
    } else if (r.code == REQ_SWAP_PATCH) {
      respond(slotResponse<RespSwapPatchMsg>(2, 8));
    } else if (r.code == REQ_COVER_PATCH) {
      respond(slotResponse<RespCoverPatchMsg>(2, 6));
    } else if (r.code == REQ_DOWNLOAD_PATCH) {
      respond(slotResponse<RespDownloadMsg>(2, 9));
    } else {
      respond(new RespEmptyMsg(r.code + 1));
    }
  }
  // Renamed 3 -> moved 3,4 to the front -> swapped slot 0 with 8 -> S1,S2 at 6,7 -> "Sent" at 9.
  Lines got;
  for (int s = 0; s < 10; ++s) got.push_back(unitBank.getName(s));
  EXPECT_EQ(got, (Lines{"N8", "N4", "N0", "N1", "N2", "N5", "S1", "S2", "Renamed", "Sent"}));
}

TEST_F(Responses, FavouritesTuningsAndUnitInformation) {
  FavouriteList favourites;
  TuningStore tunings;
  engine.post(new ReqGetBankListMsg());
  engine.post(new ReqGetHardwareVer());
  engine.readFavourites(favourites);
  engine.readTunings({4}, tunings);
  engine.post(new ReqSetMicroTuning(nullptr, 0, 6));
  engine.post(new ReqSetMultiPatchMsg(1, 3, testkit::Bytes(30, 7).data(), 30, &unitMulti));
  engine.tick();

  auto* banks = new RespGetBankListMsg();
  banks->names = {"A", "B"};
  respond(banks);
  EXPECT_EQ(bankList, juce::StringArray({"A", "B"}));
  auto* version = new RespGetHardwareVer();
  version->version = 1502;
  version->edition = 3;
  // The flag is cleared first, so the check below shows that this answer alone set it.
  engine.forgetUnitAnswer();
  respond(version);
  // The callback gets the edition shifted up 16 bits plus the version: 3 * 65536 + 1502 = 198110.
  EXPECT_EQ(hardwareInfo, 3 * 65536 + 1502);
  EXPECT_TRUE(engine.unitAnswered()) << "a hardware-version answer marks the unit as answering";

  auto* fav = new RespGetFavMsg();
  fav->count = 2;
  fav->favourites[0] = 0x1234;
  fav->favourites[1] = 0x0042;
  respond(fav);
  EXPECT_EQ(favourites.toVector(), (std::vector<uint16_t>{0x1234, 0x0042}));

  auto* table = new RespGetMicroTuning();
  // The index does not match the table being read, so the answer is ignored and the callback count
  // stays 0.
  table->index = 5;  // another table: stays
  respond(table);
  EXPECT_EQ(tuningsStored, 0);
  table = new RespGetMicroTuning();
  table->index = 4;
  table->dataLength = 3;
  table->data[2] = 9;
  respond(table);
  EXPECT_EQ(tunings.length(4), 3);
  EXPECT_EQ(tunings.data(4)[2], 9);
  EXPECT_EQ(tuningsStored, 1);

  auto* stored = new RespSetMicroTuning();
  stored->index = 7;
  respond(stored);
  // Index 7 does not answer the table-6 write, so that request stays at the front.
  EXPECT_EQ(front(), "38 t6 len0");
  stored = new RespSetMicroTuning();
  stored->index = 6;
  respond(stored);
  // Here the front is the multi write, so a keep-silence answer matches nothing.
  respond(new RespKeepSlienceMsg());  // the code does not answer the front: ignored
  respond(slotResponse<RespSetMultiPatchMsg>(1, 3));
  EXPECT_EQ(unitMulti.getMultiRecord(3, nullptr), 0) << "the unit bank caches only the name part";
  // Raw posts are not wrapped in keep-silence and leave requests, so nothing follows the multi
  // write.
  EXPECT_TRUE(engine.idle());
  respond(new RespLeaveSlienceMsg());  // nothing in flight: ignored
}

TEST_F(Responses, DataThatIsGoneIsNeverWritten) {
  auto file = std::make_unique<CorvaDat>();
  auto multiFile = std::make_unique<MultiCorvaDat>();
  auto bank = std::make_unique<CorvaBank>(4, engine);
  // Queue order is multi read (5 requests), bank open (3), then "24" plus 40 fetches plus "26".
  // The first 31 hold 5 + 3 + "24" + 22 fetches.
  engine.readMultis(0, SlotSelection::range(0, 1), *multiFile, 0);
  engine.openUnitBank(4, *bank);
  engine.readPatches(0, SlotSelection::range(0, 40), *file, 0);
  engine.tick();
  ASSERT_EQ(inFlight().size(), 31u);
  // The targets are destroyed while their reads are still queued. The 18 fetches not yet in flight
  // must then be dropped without being sent.
  file.reset();
  multiFile.reset();
  bank.reset();
  // The reads in flight are answered and change nothing; those still waiting
  // only to fill the gone data are never sent.
  int reads = 0;
  for (int step = 0; step < 60 && !engine.idle(); ++step) {
    engine.tick();
    const auto& r = static_cast<const CommMessage&>(*engine.inFlightList().front());
    if (r.code == REQ_GET_PATCH_CONTENT) {
      ++reads;
      const auto& up = static_cast<const ReqUploadMsg&>(r);
      respond(dataResponse<RespUploadMsg>(up.bankCode, up.slot, namedPatch("Late", 200)));
    } else if (r.code == REQ_GET_MULTI_PATCH) {
      // This answers only the record request; the multi's two part reads come through the branch
      // above.
      respond(dataResponse<RespGetMultiPatchMsg>(0, 0, testkit::Bytes(20, 1)));
    } else if (r.code == REQ_GET_PATCH_LIST) {
      respond(patchList(4, {"Late"}));
    } else {
      respond(new RespEmptyMsg(r.code + 1));
    }
  }
  EXPECT_TRUE(engine.idle());
  // Two part reads from the multi plus the 22 bank fetches already in flight give 24.
  EXPECT_EQ(reads, 2 + 22) << "the multi's parts and the bank reads that were in flight";
}

TEST_F(Responses, CommunicationErrorDropsEverythingAndALostHardwareRequestLeavesTheList) {
  engine.post(new ReqGetHardwareVer());
  engine.openUnitBank(2, unitBank);
  engine.tick();
  engine.hardwareVersionDropped();
  // Dropping the hardware request removes only the front entry, so the bank-open sequence is left.
  EXPECT_EQ(inFlight(), (Lines{"24", "2 b2", "26"}));
  engine.hardwareVersionDropped();  // not at the front: nothing
  EXPECT_EQ(inFlight().size(), 3u);

  engine.openUnitBank(2, unitBank);
  // After the error is raised, the next tick empties both the engine's lists and the queue.
  link.queue().RaiseCommError(nullptr);
  engine.tick();
  EXPECT_TRUE(engine.idle());
  EXPECT_EQ(link.queue().queuedCount(), 0);

  // A new connection clears the error before asking for the bank list.
  link.queue().clearErrorLatched();
  engine.post(new ReqGetBankListMsg());
  engine.tick();
  // The bank-list request has no case in requestText, so it prints as its code alone.
  EXPECT_EQ(inFlight(), (Lines{"0"}));
  EXPECT_EQ(link.queue().queuedCount(), 1);
}

}  // namespace
}  // namespace corvantide
