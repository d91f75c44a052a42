// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's lists: posting, handing requests to the queue, taking
// responses, clearing.
#include "manager/engine/MsgProc.h"

#include "manager/data/EditMessages.h"
#include "manager/protocol/Requests.h"
#include "manager/protocol/SysExLink.h"

namespace corvantide {
namespace {

// A read whose only purpose was to fill bank data that has gone since.
bool fillsGoneData(const CommMessage& request) {
  switch (request.code) {
    case REQ_GET_PATCH_LIST:
      return !static_cast<const ReqGetPatchListMsg&>(request).target;
    case REQ_GET_PATCH_CONTENT:
    case REQ_GET_MULTI_PATCH:
      return !static_cast<const ReqFetchMsg&>(request).destData;
    default:
      return false;
  }
}

CommMessage& asComm(const juce::Message::Ptr& message) {
  return static_cast<CommMessage&>(*message);
}

}  // namespace

MsgProc::MsgProc(SysExLink& link, PostToMessageThread post)
    : link_(link), fileWrites_([this] { return transferState_.now(); }), calls_(*this, std::move(post)) {
  link_.setRecipient(this);
}

MsgProc::~MsgProc() {
  link_.setRecipient(nullptr);
}

void MsgProc::post(CommMessage* request) {
  if (request == nullptr) return;
  if (juce::MessageManager::existsAndIsCurrentThread())
    pendingList_.emplace_back(request);
  else
    calls_.post(
        [request = juce::Message::Ptr(request)](MsgProc& engine) { engine.pendingList_.push_back(request); });
}

void MsgProc::handleMessage(const juce::Message& message) {
  const auto* comm = dynamic_cast<const CommMessage*>(&message);
  if (comm == nullptr) return;
  if (comm->code % 2 == 0) {
    pendingList_.emplace_back(const_cast<juce::Message*>(&message));
    return;
  }
  if (inFlightList_.empty()) return;
  const juce::Message::Ptr front = inFlightList_.front();
  if (comm->code != asComm(front).code + 1) return;
  if (!apply(*comm, asComm(front)) || inFlightList_.empty() || inFlightList_.front() != front) return;
  inFlightList_.pop_front();
  // The next request follows at once rather than on the next tick, so that a
  // fast unit is not held to 31 requests per tick; never into a queue that
  // has stopped after a communication error, nor once the transfer has been
  // cancelled or has failed (this answer may have been what failed it): the
  // next tick drops what is left.
  if (!link_.queue().errorLatched() && transferState_.phase() == TransferPhase::Idle) handOn();
  // The last answer of a fetch: its files are written now.
  if (idle() && fileWrites_.holdsAny()) failOnWriteProblem(fileWrites_.writeAll());
}

void MsgProc::tick() {
  // The fetched files are written as patches arrive and once the fetch is
  // over; never between a multi's parts and its record, which a writing
  // would read again from the file.
  if (idle()) failOnWriteProblem(fileWrites_.writeAll());
  transferState_.progressStep();
  handOn();
}

void MsgProc::handOn() {
  while (static_cast<int>(inFlightList_.size()) < kMaxInFlight && !pendingList_.empty()) {
    juce::Message::Ptr request = pendingList_.front();
    pendingList_.pop_front();
    if (fillsGoneData(asComm(request))) continue;
    // A request the queue refused is dropped here too, so that inFlightList
    // mirrors the queue.
    if (encode(asComm(request)) == 0) inFlightList_.push_back(request);
  }
}

void MsgProc::setUnitAnswered(bool answered) {
  unitAnswered_ = answered;
}

void MsgProc::clear() {
  pendingList_.clear();
  inFlightList_.clear();
  // A cancelled or failed fetch keeps what arrived.
  failOnWriteProblem(fileWrites_.writeAll());
}

void MsgProc::hardwareVersionDropped() {
  if (!inFlightList_.empty() && asComm(inFlightList_.front()).code == REQ_GET_HARDWARE_VER)
    inFlightList_.pop_front();
}

}  // namespace corvantide
