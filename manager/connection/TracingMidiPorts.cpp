// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/connection/TracingMidiPorts.h"

namespace corvantide {

namespace {

// First argument of every trace call here, whether for opens, closes or transfers.
constexpr const char* kMidi = "midi";

// A system-exclusive message starts with status byte 0xF0. An empty message never counts.
bool isSysEx(const uint8_t* message, size_t size) {
  return size > 0 && message[0] == 0xF0;
}

class TracedInput : public MidiInputPort {
 public:
  TracedInput(std::unique_ptr<MidiInputPort> inner, WireTrace& trace, const std::string& kind)
      : inner_(std::move(inner)), trace_(trace), kind_(kind) {}
  // The close is recorded in the body, which runs before inner_ is destroyed, so it lands in the
  // trace just ahead of the real close. It always reports success.
  ~TracedInput() override { trace_.linkEvent(kMidi, "close", kind_, true); }

  std::string name() const override { return inner_->name(); }
  void start() override { inner_->start(); }
  void stop() override { inner_->stop(); }

 private:
  std::unique_ptr<MidiInputPort> inner_;
  WireTrace& trace_;
  std::string kind_;
};

class TracedOutput : public MidiOutputPort {
 public:
  TracedOutput(std::unique_ptr<MidiOutputPort> inner, WireTrace& trace, const std::string& kind)
      : inner_(std::move(inner)), trace_(trace), kind_(kind) {}
  ~TracedOutput() override { trace_.linkEvent(kMidi, "close", kind_, true); }

  std::string name() const override { return inner_->name(); }
  // Each outgoing frame is recorded before it is handed on, so the trace shows it ahead of
  // anything the inner port does with it.
  void sendSysEx(const uint8_t* frame, size_t size) override {
    trace_.transfer(kMidi, WireTrace::Direction::Out, frame, size, 0);
    inner_->sendSysEx(frame, size);
  }

 private:
  std::unique_ptr<MidiOutputPort> inner_;
  WireTrace& trace_;
  std::string kind_;
};

}  // namespace

TracingMidiPorts::TracingMidiPorts(MidiPortProvider& inner, WireTrace& trace, std::string kind)
    : inner_(inner), trace_(trace), kind_(std::move(kind)) {}

std::unique_ptr<MidiInputPort> TracingMidiPorts::openInput(int index, InputCallback callback) {
  WireTrace& trace = trace_;
  auto port =
      inner_.openInput(index, [&trace, callback = std::move(callback)](const uint8_t* message, size_t size) {
        if (isSysEx(message, size)) trace.transfer(kMidi, WireTrace::Direction::In, message, size, 0);
        callback(message, size);
      });
  // The open is recorded whether or not it succeeded. A failed open returns none, so no close is
  // ever recorded for it.
  trace_.linkEvent(kMidi, "open", kind_, port != nullptr);
  if (!port) return nullptr;
  return std::make_unique<TracedInput>(std::move(port), trace_, kind_);
}

std::unique_ptr<MidiOutputPort> TracingMidiPorts::openOutput(int index) {
  auto port = inner_.openOutput(index);
  trace_.linkEvent(kMidi, "open", kind_, port != nullptr);
  if (!port) return nullptr;
  return std::make_unique<TracedOutput>(std::move(port), trace_, kind_);
}

}  // namespace corvantide
