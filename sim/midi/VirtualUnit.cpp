// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/midi/VirtualUnit.h"

namespace corvantide::sim {

// The body runs after every member is built, so the thread starts last and sees a complete object.
VirtualUnit::VirtualUnit(const VirtualOptions& options, Clock clock)
    : options_(options),
      clock_(clock),
      link_(options.link, options.linkFaults),
      unit_(options.edition, options.firmwareVersion) {
  // Faults are set before loading and before the sender is attached, so the first frames the unit
  // sends already go through the link.
  unit_.faults() = options.unitFaults;
  if (!options.stateFolder.empty()) unit_.load(options.stateFolder);
  unit_.setSender([this](const uint8_t* frame, size_t size) { carry(Direction::ToHost, frame, size); });
  // Only a real-time clock gets a delivery thread. With a manual clock nothing is delivered until
  // advanceTo is called.
  if (clock_ == Clock::RealTime) deliveryThread_ = std::thread([this] { run(); });
}

VirtualUnit::~VirtualUnit() {
  {
    std::lock_guard<std::mutex> guard(linkLock_);
    // Set under linkLock_ so run cannot test the flag and then start waiting after the notify has
    // already gone out.
    stopping_ = true;
  }
  arrivals_.notify_all();
  // Joined before the state is saved and before members are destroyed, so no delivery can still
  // touch the unit.
  if (deliveryThread_.joinable()) deliveryThread_.join();
  saveState();
}

bool VirtualUnit::saveState() {
  if (options_.stateFolder.empty()) return false;
  std::lock_guard<std::mutex> guard(unitLock_);
  return unit_.save(options_.stateFolder);
}

void VirtualUnit::setHostInput(HostInput input) {
  std::lock_guard<std::mutex> guard(hostLock_);
  hostInput_ = std::move(input);
}

void VirtualUnit::sendFromHost(const uint8_t* message, size_t size) {
  carry(Direction::ToUnit, message, size);
}

double VirtualUnit::nowMs() const {
  // The manual time moves only through advanceTo. Real time counts milliseconds since
  // construction.
  if (clock_ == Clock::Manual) return manualNowMs_;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

void VirtualUnit::carry(Direction direction, const uint8_t* frame, size_t size) {
  {
    std::lock_guard<std::mutex> guard(linkLock_);
    link_.carry(direction, frame, size, nowMs());
  }
  // The notify comes after the lock is released, so the woken delivery thread can take the lock at
  // once. It then recomputes its wait, because the new frame may be due earlier.
  arrivals_.notify_all();
}

std::optional<double> VirtualUnit::nextArrivalMs() const {
  std::lock_guard<std::mutex> guard(linkLock_);
  return link_.nextArrivalMs();
}

LinkCounters VirtualUnit::linkCounters() const {
  std::lock_guard<std::mutex> guard(linkLock_);
  return link_.counters();
}

double VirtualUnit::frameTimeMs(size_t size) const {
  return link_.frameTimeMs(size);
}

// deliver takes unitLock_ for frames bound to the unit, so fn never overlaps a delivery. If fn
// makes the unit send, carry takes linkLock_ inside unitLock_, which is the same order deliver
// uses.
void VirtualUnit::withUnit(const std::function<void(MidiUnit&)>& fn) {
  std::lock_guard<std::mutex> guard(unitLock_);
  fn(unit_);
}

// Always called without linkLock_. The unit's receive may answer through the sender, which calls
// carry, and carry locks the non-recursive linkLock_.
void VirtualUnit::deliver(const Arrival& arrival) {
  if (arrival.direction == Direction::ToUnit) {
    std::lock_guard<std::mutex> guard(unitLock_);
    unit_.receive(arrival.frame.data(), arrival.frame.size());
    return;
  }
  std::lock_guard<std::mutex> guard(hostLock_);
  // hostLock_ stays held while the callback runs. So setHostInput waits for any callback in
  // progress.
  if (hostInput_) hostInput_(arrival.frame.data(), arrival.frame.size());
}

void VirtualUnit::advanceTo(double ms) {
  // The next arrival is re-read after each delivery, so answers produced on the way are also
  // delivered when they are due by ms. For example, a frame due at 3 whose answer is due at 4 both
  // go out in advanceTo(10).
  for (;;) {
    std::optional<Arrival> arrival;
    {
      std::lock_guard<std::mutex> guard(linkLock_);
      const auto next = link_.nextArrivalMs();
      if (!next || *next > ms) break;
      // max keeps the manual clock from moving backwards when a frame was due before the current
      // time.
      manualNowMs_ = std::max(manualNowMs_, *next);
      arrival = link_.takeArrived(manualNowMs_);
    }
    if (arrival) deliver(*arrival);
  }
  std::lock_guard<std::mutex> guard(linkLock_);
  manualNowMs_ = std::max(manualNowMs_, ms);
}

void VirtualUnit::run() {
  std::unique_lock<std::mutex> lock(linkLock_);
  while (!stopping_) {
    const auto next = link_.nextArrivalMs();
    if (!next) {
      // No timeout here. Only carry or the destructor wakes this wait.
      arrivals_.wait(lock);
      continue;
    }
    const double now = nowMs();
    if (*next > now) {
      // The due time is turned into an absolute steady_clock point counted from start_, matching
      // how nowMs measures real time.
      arrivals_.wait_until(lock, start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double, std::milli>(*next)));
      continue;
    }
    std::optional<Arrival> arrival = link_.takeArrived(now);
    // Unlocked while delivering, for the same reason as in advanceTo.
    lock.unlock();
    if (arrival) deliver(*arrival);
    lock.lock();
  }
}

}  // namespace corvantide::sim
