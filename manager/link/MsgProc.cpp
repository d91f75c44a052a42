// The engine's lists: posting, handing requests to the queue, taking
// responses, clearing and forgetting data.
#include "manager/link/MsgProc.h"

#include "manager/data/MultiCorvaDat.h"
#include "manager/data/UnitBankBase.h"
#include "manager/link/Requests.h"
#include "manager/link/SysExMessageQueue.h"

namespace corvantide {
namespace {

bool names(const BankDatBase* pointer, const BankDatBase* data) {
  return pointer != nullptr && pointer == data;
}

// Clears every pointer of the request that names data; true when one did.
template <typename Pointer>
bool forget(Pointer*& pointer, const BankDatBase* data) {
  if (!names(pointer, data)) return false;
  pointer = nullptr;
  return true;
}

bool forgetIn(CommMessage& request, const BankDatBase* data) {
  if (auto* r = dynamic_cast<ReqGetPatchListMsg*>(&request)) return forget(r->target, data);
  if (auto* r = dynamic_cast<ReqFetchMsg*>(&request)) return forget(r->destData, data);
  if (auto* r = dynamic_cast<ReqDataMsg*>(&request)) return forget(r->target, data);
  if (auto* r = dynamic_cast<ReqRenameMsg*>(&request)) return forget(r->target, data);
  if (auto* r = dynamic_cast<ReqBlockMsg*>(&request)) return forget(r->target, data);
  if (auto* r = dynamic_cast<ReqCoverPatchMsg*>(&request)) {
    const bool destination = forget(r->destination, data);
    return forget(r->source, data) || destination;
  }
  return false;
}

// A request whose only purpose is to fill data.
bool onlyFills(const CommMessage& request) {
  return request.code == REQ_GET_PATCH_LIST || request.code == REQ_GET_PATCH_CONTENT ||
         request.code == REQ_GET_MULTI_PATCH;
}

CommMessage& asComm(const juce::Message::Ptr& message) {
  return static_cast<CommMessage&>(*message);
}

}  // namespace

MsgProc::MsgProc(SysExMessageQueue& queue, PostToMessageThread post)
    : queue_(queue), calls_(*this, std::move(post)) {
  queue_.setRecipient(this);
}

MsgProc::~MsgProc() {
  queue_.setRecipient(nullptr);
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
  // has stopped after a communication error.
  if (!queue_.errorLatched()) handOn();
}

void MsgProc::tick() {
  transferState_.progressStep();
  handOn();
}

void MsgProc::handOn() {
  while (static_cast<int>(inFlightList_.size()) < kMaxInFlight && !pendingList_.empty()) {
    juce::Message::Ptr request = pendingList_.front();
    pendingList_.pop_front();
    // A request the queue refused is dropped here too, so that inFlightList
    // mirrors the queue.
    if (encode(asComm(request)) == 0) inFlightList_.push_back(request);
  }
}

void MsgProc::setUnitAnswered(bool answered) {
  unitAnswered_ = answered;
  if (callbacks_.setUnitAnswered) callbacks_.setUnitAnswered(answered);
}

void MsgProc::clear() {
  pendingList_.clear();
  inFlightList_.clear();
}

void MsgProc::hardwareVersionDropped() {
  if (!inFlightList_.empty() && asComm(inFlightList_.front()).code == REQ_GET_HARDWARE_VER)
    inFlightList_.pop_front();
}

void MsgProc::forgetData(const BankDatBase& data) {
  std::vector<const BankDatBase*> gone{&data};
  if (data.getDataInfo().kind == DataKind::MultiFile) {
    const auto& multi = static_cast<const MultiCorvaDat&>(data);
    gone.push_back(&multi.upperBank());
    gone.push_back(&multi.lowerBank());
  }
  for (const BankDatBase* d : gone) {
    std::erase_if(pendingList_, [d](const juce::Message::Ptr& m) {
      CommMessage& request = asComm(m);
      return forgetIn(request, d) && onlyFills(request);
    });
    for (auto& m : inFlightList_) forgetIn(asComm(m), d);
  }
}

}  // namespace corvantide
