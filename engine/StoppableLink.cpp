// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StoppableLink.h"

namespace corvantide {

StoppableLink::StoppableLink(std::unique_ptr<BulkLink> inner, std::function<bool()> stopped)
    : inner_(std::move(inner)), stopped_(std::move(stopped)) {}

bool StoppableLink::stop() {
  // Closing the inner link on stop releases the device at once. Later calls find it closed and
  // only report the stop.
  if (!stopped_()) return false;
  if (inner_->isOpen()) inner_->close();
  return true;
}

bool StoppableLink::open() {
  // A stopped link is not opened at all, and open reports failure.
  return !stop() && inner_->open();
}

int StoppableLink::write(const uint8_t* data, int count) {
  return stop() ? kLinkNoDevice : inner_->write(data, count);
}

int StoppableLink::read(uint8_t* buffer, int count, int& delivered) {
  // delivered is cleared first, so a stopped read shows nothing delivered.
  delivered = 0;
  return stop() ? kLinkNoDevice : inner_->read(buffer, count, delivered);
}

LinkFactory StoppableLinks(LinkFactory inner, std::function<bool()> stopped) {
  return [inner = std::move(inner), stopped = std::move(stopped)] {
    // An empty factory yields no links instead of being called.
    std::vector<std::unique_ptr<BulkLink>> links = inner ? inner() : std::vector<std::unique_ptr<BulkLink>>{};
    // Each wrapper holds its own copy of stopped, and all of them ask the same question.
    for (auto& link : links) link = std::make_unique<StoppableLink>(std::move(link), stopped);
    return links;
  };
}

}  // namespace corvantide
