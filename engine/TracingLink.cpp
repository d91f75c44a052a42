// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TracingLink.h"

namespace corvantide {

namespace {
constexpr const char* kUsb = "usb";
}

TracingLink::TracingLink(std::unique_ptr<BulkLink> inner, WireTrace& trace)
    : inner_(std::move(inner)), trace_(trace) {}

bool TracingLink::open() {
  const bool ok = inner_->open();
  // The attempt is traced with its outcome, whether or not it succeeds.
  trace_.linkEvent(kUsb, "open", kind(), ok);
  return ok;
}

void TracingLink::close() {
  const bool wasOpen = inner_->isOpen();
  inner_->close();
  // Closing a link that was not open leaves no entry, so repeated closes trace once.
  if (wasOpen) trace_.linkEvent(kUsb, "close", kind(), true);
}

// The driver link reports a broken pipe by throwing; the trace shows it as a
// failed transfer before the failure travels on to the update worker.
int TracingLink::write(const uint8_t* data, int count) {
  int result = kLinkFailed;
  try {
    result = inner_->write(data, count);
  } catch (...) {
    trace_.transfer(kUsb, WireTrace::Direction::Out, data, static_cast<size_t>(count), kLinkFailed);
    throw;
  }
  // A returned failure code is traced as it comes back; only a throw is traced as kLinkFailed.
  trace_.transfer(kUsb, WireTrace::Direction::Out, data, static_cast<size_t>(count), result);
  return result;
}

int TracingLink::read(uint8_t* buffer, int count, int& delivered) {
  int result = kLinkFailed;
  // Cleared before the call, so a read that throws leaves the caller seeing nothing delivered.
  delivered = 0;
  try {
    result = inner_->read(buffer, count, delivered);
  } catch (...) {
    // No bytes are shown for a read that threw, because the buffer's content is unknown.
    trace_.transfer(kUsb, WireTrace::Direction::In, buffer, 0, kLinkFailed);
    throw;
  }
  // The shown length is held to 0..count, so the trace never reads past the buffer: 600 delivered
  // into 512 shows 512.
  const int shown = delivered < 0 ? 0 : (delivered > count ? count : delivered);
  trace_.transfer(kUsb, WireTrace::Direction::In, buffer, static_cast<size_t>(shown), result);
  return result;
}

LinkFactory TracingLinkFactory(LinkFactory inner, WireTrace& trace) {
  // The trace is captured by reference, so it must outlive the factory and every link the factory
  // makes.
  return [inner = std::move(inner), &trace] {
    std::vector<std::unique_ptr<BulkLink>> links = inner();
    for (auto& link : links) link = std::make_unique<TracingLink>(std::move(link), trace);
    return links;
  };
}

}  // namespace corvantide
