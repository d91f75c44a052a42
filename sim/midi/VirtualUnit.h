// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated instrument behind a modelled MIDI cable: what a pair of
// virtual MIDI ports connects to.
//
// The host side: sendFromHost is the virtual output port (any thread);
// frames for the host arrive through the host input callback, on the link's
// delivery thread in real time or inside advanceTo on a manual clock, as a
// real MIDI input thread would deliver them.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "manager/wire/SysExOutput.h"
#include "sim/midi/LinkModel.h"
#include "sim/midi/MidiUnit.h"
#include "sim/midi/VirtualOptions.h"

namespace corvantide::sim {

class VirtualUnit {
 public:
  enum class Clock { Manual, RealTime };
  using HostInput = std::function<void(const uint8_t* message, size_t size)>;

  // Loads the unit's state from the options' state folder when it holds one.
  VirtualUnit(const VirtualOptions& options, Clock clock);
  // Stops delivering and saves the state to the state folder, if any.
  ~VirtualUnit();
  VirtualUnit(const VirtualUnit&) = delete;
  VirtualUnit& operator=(const VirtualUnit&) = delete;

  void setHostInput(HostInput input);
  void sendFromHost(const uint8_t* message, size_t size);
  // The same as a SysExOutput, for the manager's queue.
  SysExOutput& hostOutput() { return hostOutput_; }
  std::string portName() const { return VirtualPortName(options_.edition); }

  // Manual clock: the time now, the next arrival, and running the link up
  // to a time (every frame due by then is delivered, answers included).
  double nowMs() const;
  std::optional<double> nextArrivalMs() const;
  void advanceTo(double ms);

  // Runs fn with the unit while nothing is delivered to it.
  void withUnit(const std::function<void(MidiUnit&)>& fn);
  LinkCounters linkCounters() const;
  double frameTimeMs(size_t size) const;
  bool saveState();

 private:
  class Output : public SysExOutput {
   public:
    explicit Output(VirtualUnit& owner) : owner_(owner) {}
    void sendSysEx(const uint8_t* frame, size_t size) override { owner_.sendFromHost(frame, size); }

   private:
    VirtualUnit& owner_;
  };

  void carry(Direction direction, const uint8_t* frame, size_t size);
  void deliver(const Arrival& arrival);
  void run();

  const VirtualOptions options_;
  const Clock clock_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  Output hostOutput_{*this};

  mutable std::mutex linkLock_;
  std::condition_variable arrivals_;
  LinkModel link_;
  double manualNowMs_ = 0;
  bool stopping_ = false;

  std::mutex unitLock_;
  MidiUnit unit_;
  std::mutex hostLock_;
  HostInput hostInput_;
  std::thread deliveryThread_;
};

}  // namespace corvantide::sim
