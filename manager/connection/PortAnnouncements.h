// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's own announcements that MIDI ports came or went, where it
// makes them: on Linux the ALSA sequencer's announce port, which tells every
// subscriber of each client and port that starts, ends or changes. Listening
// to it costs nothing while nothing changes, unlike comparing the port lists
// on a timer. Windows announces device changes to a window instead
// (DeviceChangeWindow), and elsewhere nothing is heard.
#include <functional>
#include <memory>

namespace corvantide {

class PortAnnouncements {
 public:
  virtual ~PortAnnouncements() = default;

  // Listens from now until the object goes: `changed` runs on the message
  // thread after announcements arrive (several at once make one call). None
  // when the system announces nothing here (no sequencer to open).
  static std::unique_ptr<PortAnnouncements> listen(std::function<void()> changed);
};

}  // namespace corvantide
