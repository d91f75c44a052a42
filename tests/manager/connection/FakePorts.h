// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Port lists the test sets, ports that open or fail by name, and a log of
// what was opened, started and stopped (from any thread).
#include <algorithm>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "manager/connection/MidiPorts.h"

namespace corvantide::testkit {

// Stands in for the system's MIDI port provider: a test fills the public inputs, outputs and
// failing fields and reads back log() and openThreads(). Calls touching those lists or the log
// hold lock_, while announceChanges, announce and listenedTo use changed_ without it.
class FakePorts : public MidiPortProvider {
 public:
  std::vector<std::string> inputNames() override {
    std::lock_guard<std::mutex> guard(lock_);
    return inputs;
  }
  std::vector<std::string> outputNames() override {
    std::lock_guard<std::mutex> guard(lock_);
    return outputs;
  }
  std::unique_ptr<MidiInputPort> openInput(int index, InputCallback callback) override {
    std::lock_guard<std::mutex> guard(lock_);
    // An index outside the list, or a name listed in failing, returns nullptr and logs nothing;
    // with inputs {"A","B"} and failing {"B"}, indexes 1 and 2 both fail and only index 0 opens.
    if (index < 0 || index >= static_cast<int>(inputs.size()) || failing.count(inputs[index])) return nullptr;
    log_.push_back("open in " + inputs[index]);
    // Kept beside the log so a test can check which thread opened each input.
    openThreads_.push_back(std::this_thread::get_id());
    // Only the latest callback is kept, replacing one from any earlier open.
    lastCallback = std::move(callback);
    // The port holds a reference back to this provider to log its start and stop, so the FakePorts
    // must outlive every Input it returns.
    return std::make_unique<Input>(*this, inputs[index]);
  }
  std::unique_ptr<MidiOutputPort> openOutput(int index) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (index < 0 || index >= static_cast<int>(outputs.size()) || failing.count(outputs[index]))
      return nullptr;
    log_.push_back("open out " + outputs[index]);
    // Outputs log only their opening; they record no start, stop or sent data.
    return std::make_unique<Output>(outputs[index]);
  }

  // With announces false the listener is refused and not stored, so listenedTo stays false and
  // announce does nothing.
  bool announceChanges(std::function<void()> changed) override {
    if (!announces) return false;
    changed_ = std::move(changed);
    return true;
  }
  // What a system that announces its ports does after a change.
  void announce() {
    // Runs the listener on the caller's thread, without taking lock_.
    if (changed_) changed_();
  }
  bool listenedTo() const { return static_cast<bool>(changed_); }

  void setOutputs(std::vector<std::string> names) {
    std::lock_guard<std::mutex> guard(lock_);
    outputs = std::move(names);
  }
  std::vector<std::string> log() {
    std::lock_guard<std::mutex> guard(lock_);
    return log_;
  }
  std::vector<std::thread::id> openThreads() {
    std::lock_guard<std::mutex> guard(lock_);
    return openThreads_;
  }

  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::set<std::string> failing;
  InputCallback lastCallback;
  bool announces = false;  // whether announceChanges takes a listener

 private:
  class Input : public MidiInputPort {
   public:
    Input(FakePorts& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    std::string name() const override { return name_; }
    // Both go through note, which takes lock_, so a port may be started or stopped from any
    // thread.
    void start() override { owner_.note("start in " + name_); }
    void stop() override { owner_.note("stop in " + name_); }

   private:
    FakePorts& owner_;
    std::string name_;
  };
  class Output : public MidiOutputPort {
   public:
    explicit Output(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    // Sent bytes are dropped and leave no trace in the log.
    void sendSysEx(const uint8_t*, size_t) override {}

   private:
    std::string name_;
  };

  void note(std::string entry) {
    std::lock_guard<std::mutex> guard(lock_);
    log_.push_back(std::move(entry));
  }

  std::function<void()> changed_;
  std::mutex lock_;
  std::vector<std::string> log_;
  std::vector<std::thread::id> openThreads_;
};

}  // namespace corvantide::testkit
