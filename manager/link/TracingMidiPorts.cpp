/*
 * Wraps a MidiPortProvider so that each port it opens reports to a WireTrace. Every open attempt
 * is logged as a link event with its outcome, and destroying a wrapped port logs a close event.
 * SysEx frames sent on an output, and incoming messages that start with 0xF0, are recorded as
 * transfers. Input tracing happens inside the callback handed to the inner provider, so the input
 * wrapper only forwards and logs the close. The trace is held by reference throughout, so it must
 * outlive every port opened here.
 */
#include "manager/link/TracingMidiPorts.h"

namespace corvantide {

namespace {

constexpr const char* kMidi = "midi";

bool isSysEx(const uint8_t* message, size_t size) { return size > 0 && message[0] == 0xF0; }

class TracedInput : public MidiInputPort {
 public:
  TracedInput(std::unique_ptr<MidiInputPort> inner, WireTrace& trace, const std::string& kind)
      : m_inner(std::move(inner)), m_trace(trace), m_kind(kind) {}
  // Logged in the destructor body, so the event comes before the inner port is destroyed.
  ~TracedInput() override { m_trace.linkEvent(kMidi, "close", m_kind, true); }

  std::string name() const override { return m_inner->name(); }
  void start() override { m_inner->start(); }
  void stop() override { m_inner->stop(); }

 private:
  std::unique_ptr<MidiInputPort> m_inner;
  WireTrace& m_trace;
  std::string m_kind;
};

class TracedOutput : public MidiOutputPort {
 public:
  TracedOutput(std::unique_ptr<MidiOutputPort> inner, WireTrace& trace, const std::string& kind)
      : m_inner(std::move(inner)), m_trace(trace), m_kind(kind) {}
  ~TracedOutput() override { m_trace.linkEvent(kMidi, "close", m_kind, true); }

  std::string name() const override { return m_inner->name(); }
  void sendSysEx(const uint8_t* frame, size_t size) override {
    m_trace.transfer(kMidi, WireTrace::Direction::Out, frame, size, 0);
    m_inner->sendSysEx(frame, size);
  }

 private:
  std::unique_ptr<MidiOutputPort> m_inner;
  WireTrace& m_trace;
  std::string m_kind;
};

}  // namespace

TracingMidiPorts::TracingMidiPorts(MidiPortProvider& inner, WireTrace& trace, std::string kind)
    : m_inner(inner), m_trace(trace), m_kind(std::move(kind)) {}

std::unique_ptr<MidiInputPort> TracingMidiPorts::openInput(int index, InputCallback callback) {
  WireTrace& trace = m_trace;
  // The callback captures the trace by reference rather than this, so it does not depend on this
  // provider. A SysEx frame is traced before the caller's callback sees it.
  auto port = m_inner.openInput(index, [&trace, callback = std::move(callback)](const uint8_t* message,
                                                                                 size_t size) {
    if (isSysEx(message, size)) trace.transfer(kMidi, WireTrace::Direction::In, message, size, 0);
    callback(message, size);
  });
  m_trace.linkEvent(kMidi, "open", m_kind, port != nullptr);
  // A failed open is still logged, with false, and returns null without a wrapper, so no close
  // event follows it.
  if (!port) return nullptr;
  return std::make_unique<TracedInput>(std::move(port), m_trace, m_kind);
}

std::unique_ptr<MidiOutputPort> TracingMidiPorts::openOutput(int index) {
  auto port = m_inner.openOutput(index);
  m_trace.linkEvent(kMidi, "open", m_kind, port != nullptr);
  if (!port) return nullptr;
  return std::make_unique<TracedOutput>(std::move(port), m_trace, m_kind);
}

}  // namespace corvantide
