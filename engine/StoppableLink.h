// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A BulkLink that stops for good once its window has closed: opening fails
// and every transfer reports no device, so a worker whose window has gone
// ends its run at its next transfer instead of writing on to the end. The
// transfer under way when the window closes still finishes: a bulk transfer
// cannot be called back.
#include <functional>
#include <memory>

#include "engine/BulkLink.h"

namespace corvantide {

class StoppableLink : public BulkLink {
 public:
  // stopped is asked before every open and transfer, from the link's thread.
  StoppableLink(std::unique_ptr<BulkLink> inner, std::function<bool()> stopped);

  const char* kind() const override { return inner_->kind(); }
  bool open() override;
  bool isOpen() const override { return inner_->isOpen(); }
  void close() override { inner_->close(); }
  int write(const uint8_t* data, int count) override;
  int read(uint8_t* buffer, int count, int& delivered) override;

 private:
  // True, with the link closed, once stopped.
  bool stop();

  std::unique_ptr<BulkLink> inner_;
  std::function<bool()> stopped_;
};

// The links of inner, each wrapped in a StoppableLink.
LinkFactory StoppableLinks(LinkFactory inner, std::function<bool()> stopped);

}  // namespace corvantide
