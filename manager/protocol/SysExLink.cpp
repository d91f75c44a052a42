// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/protocol/SysExLink.h"

#include "manager/protocol/ResponseParser.h"

namespace corvantide {

// Each record the framer completes is handed to Dispatch on the thread the framer runs on.
SysExLink::SysExLink(PostToMessageThread post) : calls_(*this, std::move(post)) {
  framer_.setReceiver([this](MessageRecord* record) { Dispatch(record); });
}

void SysExLink::setRecipient(juce::MessageListener* recipient) {
  recipient_ = recipient;
}

void SysExLink::Dispatch(const MessageRecord* record) {
  // The first two payload bytes are the command code, so the parser gets the rest and a length two
  // shorter.
  ParsedResponse parsed = ParseResponse(record->code(), record->payload() + 2, record->length - 2);
  if (parsed.message != nullptr || parsed.badEdition)
    calls_.post([response = juce::Message::Ptr(parsed.message.release()),
                 badEdition = parsed.badEdition](SysExLink& link) { link.deliver(response, badEdition); });
  queue_.CheckRemoveReq(record);
}

// Any response is delivered first. After a bad edition, the status text is shown and the link
// disconnects, each step only when its callback is set.
void SysExLink::deliver(const juce::Message::Ptr& response, bool badEdition) {
  if (response != nullptr && recipient_ != nullptr) recipient_->handleMessage(*response);
  const LinkCallbacks& callbacks = queue_.callbacks();
  if (!badEdition) return;
  if (callbacks.showStatusMessage) callbacks.showStatusMessage(kUnknownEditionText);
  if (callbacks.plainDisconnect) callbacks.plainDisconnect();
}

}  // namespace corvantide
