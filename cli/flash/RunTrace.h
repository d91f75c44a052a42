// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --trace file of corvantide-flash flash. It is created (or emptied) only
// when the run starts, after the package was read, so a run that never
// starts leaves the file as it was.
#include <memory>
#include <optional>
#include <string>

#include "engine/BulkLink.h"
#include "trace/WireTrace.h"

namespace corvantide::cli {

class RunTrace {
 public:
  // No path: nothing is recorded and start() has nothing to do.
  explicit RunTrace(std::optional<std::string> path);

  // Creates the file. False, with the reason in error, when it cannot.
  bool start(std::string& error);

  // The links, recorded into the trace once it has started.
  LinkFactory wrap(LinkFactory links);

 private:
  std::optional<std::string> path_;
  std::unique_ptr<WireTrace> trace_;
};

}  // namespace corvantide::cli
