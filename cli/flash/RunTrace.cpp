// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/flash/RunTrace.h"

#include "engine/TracingLink.h"

namespace corvantide::cli {

RunTrace::RunTrace(std::optional<std::string> path) : path_(std::move(path)) {}

bool RunTrace::start(std::string& error) {
  if (!path_ || trace_) return true;
  trace_ = WireTrace::create(*path_, error);
  return trace_ != nullptr;
}

// The factory is asked when an engine is made, which is after the start.
LinkFactory RunTrace::wrap(LinkFactory links) {
  return [this, links = std::move(links)] { return trace_ ? TracingLinkFactory(links, *trace_)() : links(); };
}

}  // namespace corvantide::cli
