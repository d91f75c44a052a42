// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A BulkLink that records every open, close, write and read of the link it
// wraps into a wire trace. Installed only when a trace is asked for.
#include <memory>

#include "engine/BulkLink.h"
#include "trace/WireTrace.h"

namespace corvantide {

class TracingLink : public BulkLink {
 public:
  // The trace must outlive the link.
  TracingLink(std::unique_ptr<BulkLink> inner, WireTrace& trace);

  const char* kind() const override { return inner_->kind(); }
  bool open() override;
  bool isOpen() const override { return inner_->isOpen(); }
  void close() override;
  int write(const uint8_t* data, int count) override;
  int read(uint8_t* buffer, int count, int& delivered) override;

 private:
  std::unique_ptr<BulkLink> inner_;
  WireTrace& trace_;
};

// The links of inner, each wrapped in a TracingLink.
LinkFactory TracingLinkFactory(LinkFactory inner, WireTrace& trace);

}  // namespace corvantide
