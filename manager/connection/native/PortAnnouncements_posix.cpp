// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: a sequencer client of our own subscribed to the system client's
// announce port, read when JUCE's event loop sees its descriptor ready.
// Other systems here announce nothing.
#include "manager/connection/PortAnnouncements.h"

#ifdef __linux__
#include <alsa/asoundlib.h>
#include <juce_events/juce_events.h>
#include <poll.h>
#endif

namespace corvantide {

#ifdef __linux__
namespace {

// Only client and port start, exit and change events mean the port lists may differ. Other
// announcements, such as subscriptions, are ignored.
bool isPortChange(int type) {
  switch (type) {
    case SND_SEQ_EVENT_CLIENT_START:
    case SND_SEQ_EVENT_CLIENT_EXIT:
    case SND_SEQ_EVENT_CLIENT_CHANGE:
    case SND_SEQ_EVENT_PORT_START:
    case SND_SEQ_EVENT_PORT_EXIT:
    case SND_SEQ_EVENT_PORT_CHANGE:
      return true;
    default:
      return false;
  }
}

class AlsaAnnouncements : public PortAnnouncements {
 public:
  AlsaAnnouncements(snd_seq_t* sequencer, int fd, std::function<void()> changed)
      : sequencer_(sequencer), fd_(fd), changed_(std::move(changed)) {
    // The callback captures this. The destructor unregisters it before closing the sequencer, so
    // no read can follow the close.
    juce::LinuxEventLoop::registerFdCallback(fd_, [this](int) { readAnnouncements(); });
  }
  ~AlsaAnnouncements() override {
    juce::LinuxEventLoop::unregisterFdCallback(fd_);
    snd_seq_close(sequencer_);
  }

 private:
  void readAnnouncements() {
    bool changed = false;
    // The sequencer is non-blocking, so this drains every queued event. It ends at the first other
    // negative result, which is what an empty queue returns.
    for (;;) {
      snd_seq_event_t* event = nullptr;
      const int result = snd_seq_event_input(sequencer_, &event);
      // The queue overran: announcements were lost, so something changed.
      if (result == -ENOSPC) {
        changed = true;
        continue;
      }
      if (result < 0) break;
      if (event != nullptr && isPortChange(event->type)) changed = true;
    }
    // A burst of announcements, say a new client and its two ports, gives one call.
    if (changed) changed_();
  }

  snd_seq_t* sequencer_;
  int fd_;
  std::function<void()> changed_;
};

}  // namespace

std::unique_ptr<PortAnnouncements> PortAnnouncements::listen(std::function<void()> changed) {
  snd_seq_t* sequencer = nullptr;
  // Input only and non-blocking, so reading never stalls JUCE's event loop.
  if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return nullptr;
  snd_seq_set_client_name(sequencer, "Corvantide port watch");
  // Writable so the system client can deliver announcements to it. Not exported, so other clients
  // cannot route to or from it.
  const int port = snd_seq_create_simple_port(sequencer, "announcements",
                                              SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                              SND_SEQ_PORT_TYPE_APPLICATION);
  pollfd descriptor{};
  // Any failed step closes the sequencer, and with it the client and port, and leaves the caller
  // with no announcements.
  if (port < 0 ||
      snd_seq_connect_from(sequencer, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0 ||
      snd_seq_poll_descriptors(sequencer, &descriptor, 1, POLLIN) != 1) {
    snd_seq_close(sequencer);
    return nullptr;
  }
  return std::make_unique<AlsaAnnouncements>(sequencer, descriptor.fd, std::move(changed));
}

#else

std::unique_ptr<PortAnnouncements> PortAnnouncements::listen(std::function<void()>) {
  return nullptr;
}

#endif

}  // namespace corvantide
