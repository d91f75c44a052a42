// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfer engine: where the manager's wishes become traffic with the
// unit and the unit's answers change the manager's data.
//
// Requests are built in fixed sequences and wait in pendingList; each tick,
// and each answer that retires a request, hands them to the queue while
// fewer than 31 are in flight. The link posts every response here; it is
// checked against the front of inFlightList and applied to the target the
// request names.
//
// Requests name their targets by weak reference: a target that goes while a
// request waits is not reached, and a read that would only fill gone data is
// not sent.
//
// Threads: everything runs on the message thread. Requests posted from
// another thread are posted to it; from the message thread they go into
// pendingList at once.
#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "manager/data/UnitRequests.h"
#include "manager/engine/FileFetchWrites.h"
#include "manager/engine/TransferState.h"
#include "manager/protocol/CommMessage.h"
#include "manager/protocol/SysExLink.h"
#include "manager/wire/MessageThread.h"

namespace corvantide {

struct FavouriteList;
class TuningStore;

// What the engine tells the rest of the manager. All are called on the
// message thread; any may be left empty.
struct EngineCallbacks {
  // The unit-information listeners (newest first is the caller's business).
  std::function<void(const juce::StringArray& bankNames)> bankListReceived;
  std::function<void(int editionAndVersion)> hardwareInfoReceived;
  // A tuning table was stored from the unit's answer: the backup rewrites its
  // file here.
  std::function<void()> tuningStored;
};

class MsgProc : public juce::MessageListener, public UnitRequests {
 public:
  static constexpr int kMaxInFlight = 31;
  using RequestList = std::deque<juce::Message::Ptr>;

  // Becomes the link's recipient of responses for as long as it lives.
  explicit MsgProc(SysExLink& link, PostToMessageThread post = juceMessageThread());
  ~MsgProc() override;
  MsgProc(const MsgProc&) = delete;
  MsgProc& operator=(const MsgProc&) = delete;

  // The process-wide engine with its 100 ms timer, wired to the process-wide
  // queue and to BankDatManager (needs JUCE's message manager).
  static MsgProc& instance();

  void setCallbacks(EngineCallbacks callbacks) { callbacks_ = std::move(callbacks); }
  TransferState& transferState() { return transferState_; }
  // The unit-answered flag, the one there is (the recovery wait reads it):
  // cleared when a keep-silence request is handed to the queue and when the
  // ports open, set by the answer to a leave-silence or a hardware-version
  // request. Read on any thread.
  bool unitAnswered() const { return unitAnswered_.load(); }
  // The ports opened: the unit has not answered them yet.
  void forgetUnitAnswer() { unitAnswered_ = false; }

  // Takes ownership of a request (even code). Any thread.
  void post(CommMessage* request);
  // The message handler: requests join pendingList, responses are applied.
  void handleMessage(const juce::Message& message) override;
  // The timer's body: the progress step, then pending requests to the queue.
  void tick();
  // Empties both lists (cancel, abort, communication error).
  void clear();
  // The queue dropped a hardware-version request that went unanswered (its
  // fallback): it leaves inFlightList too, so the lists keep mirroring the
  // queue.
  void hardwareVersionDropped();

  const RequestList& pendingList() const { return pendingList_; }
  const RequestList& inFlightList() const { return inFlightList_; }
  bool idle() const { return pendingList_.empty() && inFlightList_.empty(); }

  // Sequences of the backup and restore.
  void readFavourites(FavouriteList& target);
  void writeFavourites(const FavouriteList& list);
  void readTunings(const std::vector<int>& indices, TuningStore& store);
  void writeTunings(const TuningStore& store);
  void keepSilence();
  void leaveSilence();
  void burn();
  // How many times the unit has said it stored its memory in flash; a
  // sequence of several burns learns from it how far it came.
  int burnsAnswered() const { return burnsAnswered_; }

  // UnitRequests.
  void openUnitBank(int bank, CorvaBank& target) override;
  void openUnitMultiBank(int multiBank, MultiCorvaBank& target) override;
  void readPatches(int bank, const SlotSelection& selection, CorvaDat& destination, int firstSlot) override;
  void readMultis(int multiBank, const SlotSelection& selection, MultiCorvaDat& destination,
                  int firstSlot) override;
  void writePatches(const CorvaDat& source, const SlotSelection& selection, int bank, int firstSlot,
                    CorvaBank* target) override;
  void writeMultis(const MultiCorvaDat& source, const SlotSelection& selection, int multiBank, int firstSlot,
                   MultiCorvaBank* target) override;
  void writePatchesCycling(const CorvaDat& source, const SlotSelection& selection, int count, int bank,
                           int firstSlot, CorvaBank* target) override;
  void writeMultisCycling(const MultiCorvaDat& source, const SlotSelection& selection, int count,
                          int multiBank, int firstSlot, MultiCorvaBank* target) override;
  void renameOnUnit(int bankCode, int slot, const std::string& name, UnitBankBase& target) override;
  void renameMultiOnUnit(int multiBank, int slot, const std::vector<std::string>& names,
                         MultiCorvaBank& target) override;
  void moveOnUnit(int bankCode, int position, const SlotSelection& selection, UnitBankBase& target) override;
  void swapOnUnit(int bankCode, int position, const SlotSelection& selection, UnitBankBase& target) override;
  void copyOnUnit(UnitBankBase& source, const SlotSelection& selection, UnitBankBase& destination,
                  int destinationSlot) override;

 private:
  // Encodes one request into the queue: 0, or non-zero when it was dropped.
  int encode(const CommMessage& request);
  // Applies a response to the front request; true when it was accepted.
  bool apply(const CommMessage& response, CommMessage& front);
  // Stores a fetched patch into its destination (a bank file's at most every
  // 250 ms); a bank file that cannot take it fails the transfer.
  void storeReceived(BankDatBase& destination, FileFetchWrites::Store store);
  // Fails the transfer with a bank file's writing problem, if there is one.
  void failOnWriteProblem(const juce::String& problem);
  void setUnitAnswered(bool answered);
  int burnsAnswered_ = 0;
  // Hands pending requests to the queue while fewer than 31 are in flight.
  void handOn();
  void writeSequence(const std::vector<int>& sourceSlots, int firstSlot, bool compact, bool burnAfter,
                     const std::function<bool(int sourceSlot, int slot)>& postOne);
  // Post the writes of one slot; false when the source slot is empty.
  bool postPatchWrite(const BankDatBase& source, int sourceSlot, int bank, int slot, UnitBankBase* target);
  bool postMultiWrite(const MultiCorvaDat& source, int sourceSlot, int multiBank, int slot,
                      UnitBankBase* target);

  SysExLink& link_;
  EngineCallbacks callbacks_;
  // The bank files being fetched into, written at most every 250 ms of the
  // transfer state's clock.
  FileFetchWrites fileWrites_;
  std::atomic<bool> unitAnswered_{false};
  RequestList pendingList_;
  RequestList inFlightList_;
  MessageThreadCalls<MsgProc> calls_;
  TransferState transferState_{*this, link_.queue(), calls_.poster()};
};

}  // namespace corvantide
