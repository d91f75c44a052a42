// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/UpdateWorker.h"

#include "engine/UpdateJob.h"
#include "engine/UsbLinkFailure.h"

namespace corvantide {

void BeginUpdateRun(const ChunkList& components, ComponentTable table) {
  SessionState& state = SessionState::instance();
  // The flags are cleared first, so an earlier package's controller codes do not count for this
  // one.
  state.packageHasStm32Code = false;
  state.packageHasGd32Code = false;
  state.packageHasStm32F030 = false;
  state.packageHasGd32F330 = false;
  for (const FileChunk_t& component : components) {
    // Each name is resolved through the table; targets other than the four controllers set no
    // flag.
    switch (ResolveTarget(component.name, table).targetId) {
      case kTargetStm32Sub:
        state.packageHasStm32Code = true;
        break;
      case kTargetGd32Sub:
        state.packageHasGd32Code = true;
        break;
      case kTargetStm32F030Keys:
        state.packageHasStm32F030 = true;
        break;
      case kTargetGd32F330Keys:
        state.packageHasGd32F330 = true;
        break;
      default:
        break;
    }
  }
  // A budget used up by a failed earlier run must not carry into this one.
  state.checksumRetries = 5;
}

// Any code other than kRead, including unknown ones, gives the write text.
const char* LinkFailureMessage(int code) {
  return code == UsbLinkFailure::kRead ? "USB connect read error." : "USB connect write error.";
}

void UpdateWorker(const ChunkList& components, const MessageSink& sink, const WorkerCallbacks& callbacks,
                  const WorkerSetup& setup) {
  // One engine serves the whole run, so a link left open by a passed-over component is closed by
  // the next open(), and by the destructor on every return.
  UpdateEngine engine(setup.links, setup.profile);
  auto buttons = [&](bool enabled) {
    if (callbacks.setButtonsEnabled) callbacks.setButtonsEnabled(enabled);
  };
  buttons(false);
  BeginUpdateRun(components, setup.table);

  const int count = static_cast<int>(components.size());
  int result = 0;
  try {
    // result keeps the last component's outcome. With no components it stays 0, and the run posts
    // "finished".
    for (int index = 0; index < count; ++index) {
      const FileChunk_t& component = components[static_cast<size_t>(index)];
      const ResolvedTarget target = ResolveTarget(component.name, setup.table);
      if (callbacks.componentStarted) callbacks.componentStarted(index, count);
      result = BurnComponent(engine, target.flashAddress, component.data.get(), component.length, sink,
                             target.targetId, setup.clock);
      if (callbacks.componentEnded) callbacks.componentEnded(index, count, result == 0);
      if (result != 0) break;
    }
  } catch (const UsbLinkFailure& failure) {
    // The component whose transfer threw gets no componentEnded call.
    Reporter(sink, setup.profile, setup.clock).Report(MSG_ERROR, "%s", LinkFailureMessage(failure.code()));
    buttons(true);
    return;
  }
  buttons(true);
  // A failed component ends the run without posting anything.
  if (result == 0 && callbacks.postResult) callbacks.postResult(kResultFinished);
}

}  // namespace corvantide
