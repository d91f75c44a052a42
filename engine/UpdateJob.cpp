// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/UpdateJob.h"

#include <algorithm>

#include "engine/ControllerVariant.h"
#include "package/ComponentTable.h"

namespace corvantide {
namespace {

constexpr int kControllerChunk = 80;
constexpr int kMainBoardChunk = SessionPacket::kMaxPayload;
// The resend budget for status 2 is filled again by each accepted packet, so it limits resends of
// one chunk in a row, not across the whole component.
constexpr int kChecksumRetries = 5;
constexpr const char* kOpenFailed = "Failed to open USB device.";
constexpr const char* kMatchErrorPass = "Match error, pass.";

}  // namespace

int ChunkSizeFor(int targetId) {
  switch (targetId) {
    case kTargetStm32Sub:
    case kTargetStm32F030Keys:
    case kTargetGd32Sub:
    case kTargetGd32F330Keys:
      return kControllerChunk;
    // Every other target id, including ones not listed here, gets the main-board size.
    default:
      return kMainBoardChunk;
  }
}

int BurnComponent(UpdateEngine& engine, uint32_t flashAddress, const uint8_t* data, int32_t length,
                  const MessageSink& sink, int targetId, const JobClock& clock) {
  const Reporter reporter(sink, engine.profile(), clock);
  SessionState& state = SessionState::instance();
  // Marks the start of the timing used for the speed report; the note pause below is added to it
  // so that the wait does not count.
  std::time_t start = reporter.now();
  reporter.Report(MSG_TRACE, "Target=%d", targetId);
  reporter.Report(MSG_PROGRESS, "%.0f", 0.0);

  if (!engine.open()) {
    reporter.Report(MSG_ERROR, "%s", kOpenFailed);
    return 1;
  }
  reporter.Report(MSG_INFO, "Open USB success.");
  // The result matters only for controller variants; a main board with no probe reply still goes
  // on to the handshake.
  const bool probeAnswered = engine.Probe(targetId);

  const VariantMatch variant = MatchControllerVariant(targetId, state);
  if (variant.applies && !probeAnswered) {
    // Without the probe's answer the chip variant is unknown: guessing would
    // write one variant's code into the other or pass over the right one.
    reporter.Report(MSG_ERROR, "%s", kNoReplyMessage);
    engine.Bye(targetId);
    return 1;
  }
  if (variant.applies) {
    // The precision limits the print to found's size, so its bytes need not end in a zero.
    reporter.Report(MSG_INFO, "%.*s", static_cast<int>(variant.found.size()), variant.found.data());
    if (variant.matches) {
      // The window's pause before it hides the note is no writing time.
      const std::time_t pause = reporter.now();
      reporter.Report(MSG_HIDE_NOTE, "%s", kMatchErrorPass);
      // Example: the pause starts at 100 and the report returns at 103, so start moves 3 seconds
      // later.
      start += reporter.now() - pause;
    } else {
      reporter.Report(MSG_INFO, "%s", kMatchErrorPass);
      // Nothing is written, but the bar still finishes for this component.
      reporter.Report(MSG_PROGRESS, "%.0f", 100.0);
      // The package's code for the chip that is there follows (or came
      // before); the next component opens the link afresh.
      if (variant.packageHasFound) return 0;
      reporter.Report(MSG_SHOW_NOTE, "%s", kMatchErrorPass);
      engine.Bye(targetId);
      return 1;
    }
  }

  reporter.Report(MSG_TRACE, "Target ver =%d", engine.targetVersion());
  int identity = 0;
  // A failed handshake sends no farewell; the link stays open until the next open() or the
  // engine's destructor closes it.
  if (!engine.Hello(targetId, &identity)) {
    reporter.Report(MSG_INFO, "Handshake fail.");
    return 1;
  }
  reporter.Report(MSG_TRACE, "Handshake success. product is %d\n", identity);

  // A refused start reports nothing here; it sends a farewell and fails.
  if (!engine.Start(targetId, flashAddress)) {
    engine.Bye(targetId);
    return 1;
  }
  reporter.Report(MSG_TRACE, "Burn data to 0X%X,file size %d.", flashAddress, length);

  const int chunk = ChunkSizeFor(targetId);
  // offset moves only when a packet is accepted, so a resend sends the same chunk again. Example:
  // length 1000 and chunk 502 send 502 bytes, then 498, with progress reports of 50 and 100.
  for (int32_t offset = 0; offset < length;) {
    const int n = std::min(chunk, length - offset);
    const DataReply reply = engine.Data(targetId, data + offset, n);
    // This is reported after every reply, failed ones too; with length 0 the loop never runs, so
    // the division never happens.
    reporter.Report(MSG_PROGRESS, "%.0f", static_cast<double>(offset + n) * 100.0 / length);
    if (reply.accepted()) {
      state.checksumRetries = kChecksumRetries;
      offset += n;
      continue;
    }
    if (!reply.replied) {
      // Without this the component would end with no word at all.
      reporter.Report(MSG_ERROR, "%s", kNoReplyMessage);
    } else if (const char* message = StatusMessage(reply.status)) {
      reporter.Report(MSG_ERROR, "%s", message);
      // Each resend repeats the error report. When the budget is used up, status 2 fails like any
      // other status.
      if (reply.status == 2 && state.checksumRetries > 0) {
        --state.checksumRetries;
        continue;
      }
    }
    engine.Bye(targetId);
    return 1;
  }

  engine.End(targetId);
  const TotalResult total = engine.Total(targetId, data, static_cast<size_t>(length));
  if (!total.matches) {
    reporter.Report(MSG_ERROR, "Total checksum error.");
    // The unit's value is narrowed to unsigned for %x, so the high bytes of an 8-byte macOS value
    // are not shown.
    reporter.Report(MSG_TRACE, "Checksum error %04x %04x", total.hostValue,
                    static_cast<unsigned>(total.unitValue));
    engine.Bye(targetId);
    return 1;
  }

  engine.Bye(targetId);
  // A clock set back during the write must not divide by zero.
  const long elapsed = std::max(1L, static_cast<long>(reporter.now() - start) + 1);
  reporter.Report(MSG_INFO, "Write success ,use %ld seconds, speed %ldB/s", elapsed,
                  static_cast<long>(length) / elapsed);
  return 0;
}

int CheckUnit(UpdateEngine& engine, int targetId, const MessageSink& sink, int* identity,
              const JobClock& clock) {
  const Reporter reporter(sink, engine.profile(), clock);
  if (!engine.open()) {
    reporter.Report(MSG_ERROR, "%s", kOpenFailed);
    return 1;
  }
  reporter.Report(MSG_INFO, "Open USB success.");
  // The probe's result is not checked here; a unit that did not answer is still greeted.
  engine.Probe(targetId);
  reporter.Report(MSG_TRACE, "target ver =%d", engine.targetVersion());
  if (!engine.Hello(targetId, identity)) {
    reporter.Report(MSG_INFO, "Handshake fail.");
    return 1;
  }
  reporter.Report(MSG_TRACE, "Handshake success.");
  return 0;
}

}  // namespace corvantide
