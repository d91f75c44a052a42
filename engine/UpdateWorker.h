// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The body of the update thread: writes every component of a package in file
// order with BurnComponent, stopping at the first that fails. It talks to its
// window only through the sink and the callbacks below, so a terminal or a
// test can stand in for the window.
#include <functional>

#include "engine/BulkLink.h"
#include "engine/MessageSink.h"
#include "engine/Report.h"
#include "engine/UpdateEngine.h"
#include "package/ComponentTable.h"
#include "package/DatFile.h"

namespace corvantide {

// wParam of WM_UPDATE_RESULT.
inline constexpr int kResultFinished = 0;
inline constexpr int kResultError = 1;

struct WorkerCallbacks {
  // Enables or disables "SELECT DAT FILE" and "START UPDATE" together.
  std::function<void(bool enabled)> setButtonsEnabled;
  // Posts WM_UPDATE_RESULT with the given wParam to the window's thread.
  std::function<void(int wParam)> postResult;
  // Optional: the component with this index (from 0) of count is about to be
  // sent. Called on the worker's thread before its first report.
  std::function<void(int index, int count)> componentStarted;
  // Optional: the component with this index has been written (or failed).
  // Called on the worker's thread after its last report.
  std::function<void(int index, int count, bool written)> componentEnded;
};

struct WorkerSetup {
  LinkFactory links;
  EngineProfile profile = EngineProfile::Windows;
  ComponentTable table = kComponentTable;
  JobClock clock = SystemClock;
};

// Prepares the session state for a run over these components: the four
// package presence flags say which controller codes the package holds (so
// that the job may pass over the other variant's), and the checksum resend
// budget is full again.
void BeginUpdateRun(const ChunkList& components, ComponentTable table);

// The two texts of a driver-link failure, by UsbLinkFailure code.
const char* LinkFailureMessage(int code);

// Runs on the caller's thread; the components must not change meanwhile. A
// failed transfer on the driver link ends the run with "USB connect read
// error." or "USB connect write error." and posts nothing.
void UpdateWorker(const ChunkList& components, const MessageSink& sink, const WorkerCallbacks& callbacks,
                  const WorkerSetup& setup);

}  // namespace corvantide
