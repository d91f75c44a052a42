// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The instrument in update mode, seen from its USB pipes: it answers each
// request of the update session the way the unit does, checks every checksum
// it is given, keeps what it writes in per-chip flash memory, and can be made
// to misbehave with the fault knobs of its options.
#include <array>
#include <cstdint>

#include "engine/SessionPacket.h"
#include "sim/update/FlashMemory.h"
#include "sim/update/RunningChecksum.h"
#include "sim/update/UpdateUnitOptions.h"

namespace corvantide::sim {

// The chips a component can be written to, chosen by the request's target flag.
enum class FlashChip { Main, SubBoard, Keyboard, SecondBoard };
inline constexpr int kFlashChipCount = 4;

// "main", "sub", "keyboard", "second".
const char* FlashChipName(FlashChip chip);
// The chip a component of the given target id goes to.
FlashChip FlashChipForTarget(int targetId);

struct UpdateUnitCounters {
  int requests = 0;  // well-formed packets received
  int probes = 0;
  int hellos = 0;
  int starts = 0;
  int dataPackets = 0;  // with a payload; the end packet is counted apart
  int ends = 0;
  int totals = 0;
  int byes = 0;
  int badChecksums = 0;   // requests refused for their checksum
  int ignoredWrites = 0;  // writes that were no packet (such as a link's recovery block)
  int droppedReplies = 0;
  int corruptedReplies = 0;
};

class UpdateModeUnit {
 public:
  explicit UpdateModeUnit(const UpdateUnitOptions& options = {});

  // The host wrote count bytes on the OUT pipe; false when the unit is unplugged (the write fails).
  bool hostWrite(const uint8_t* data, int count);
  // The host reads the IN pipe: copies the pending reply (at most capacity bytes) and returns its
  // size; 0 when no reply is pending (the read would time out); -1 when unplugged.
  int hostRead(uint8_t* buffer, int capacity);

  // Every later transfer fails, as when the cable is pulled.
  void unplug();
  bool pluggedIn() const { return !unplugged_; }

  // The knobs may be changed between transfers; counts are used up as they fire.
  UpdateUnitOptions& options() { return options_; }
  const UpdateUnitOptions& options() const { return options_; }
  const UpdateUnitCounters& counters() const { return counters_; }
  const FlashMemory& flash(FlashChip chip) const { return flash_[static_cast<int>(chip)]; }

 private:
  void handle();
  void handleProbe(FlashChip chip);
  void handleHello();
  void handleStart(FlashChip chip);
  void handleData(FlashChip chip);
  void handleTotal(FlashChip chip);
  void handleBye();
  // Builds the pending reply and applies the drop and corrupt knobs.
  void reply(uint8_t command, uint32_t status, const void* payload = nullptr, int length = 0);
  // The reply that refuses a request whose checksum is wrong.
  void refuseChecksum();

  UpdateUnitOptions options_;
  UpdateUnitCounters counters_;
  std::array<FlashMemory, kFlashChipCount> flash_;
  bool unplugged_ = false;

  // The session as the unit sees it: a hello opens it, a start begins a
  // component, a probe or a farewell ends it.
  bool greeted_ = false;
  bool started_ = false;
  FlashChip chip_ = FlashChip::Main;
  uint32_t startAddress_ = 0;
  uint64_t received_ = 0;  // component bytes written so far
  RunningChecksum total_;  // of the bytes written so far

  corvantide::SessionPacket request_;
  corvantide::SessionPacket reply_;
  int replySize_ = 0;  // 0: no reply pending
};

}  // namespace corvantide::sim
