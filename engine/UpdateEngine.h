// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host side of the update session: opens a link, and runs each exchange
// of a session (probe, hello, start, data, end, total, bye) as one write of a
// request and one read of its reply into the engine's own packet buffer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/BulkLink.h"
#include "engine/SessionPacket.h"
#include "engine/SessionState.h"

namespace corvantide {

// Which updater build the engine behaves as. The macOS build sends the total
// as 8 bytes, lets every probe decide the controller flags afresh, and puts no
// time stamps on its reports.
enum class EngineProfile { Windows, MacOS };

// The reply to a data packet, for the update job to decide on.
struct DataReply {
  bool replied = false;  // false: the read failed or delivered nothing
  uint8_t command = 0;
  uint32_t status = 0;

  bool accepted() const { return replied && command == CMD_ACK && status == 0; }
};

// Shown when a data packet got no reply at all.
inline constexpr const char* kNoReplyMessage = "No reply from the unit.";

struct TotalResult {
  bool replied = false;
  bool matches = false;
  uint32_t hostValue = 0;  // FileChecksum with the component's own target id
  uint64_t unitValue = 0;  // 4 reply bytes (Windows) or 8 (macOS)
};

class UpdateEngine {
 public:
  // The factory is asked once, here; its links are tried in order by open().
  explicit UpdateEngine(const LinkFactory& links, EngineProfile profile = EngineProfile::Windows);
  // Closes whatever link is still open.
  ~UpdateEngine();

  UpdateEngine(const UpdateEngine&) = delete;
  UpdateEngine& operator=(const UpdateEngine&) = delete;

  EngineProfile profile() const { return profile_; }
  int targetVersion() const { return targetVersion_; }
  // kind() of the link in use, or "none".
  const char* linkKind() const;

  // Opens the first link that opens. A link still held open from an earlier
  // session (a passed-over component ends without farewell) is closed first,
  // so the unit's interface is never claimed twice. False: no link opened; the
  // caller reports "Failed to open USB device.".
  bool open();
  // Closes the link in use, if any.
  void close();

  // Learns the unit's protocol version and controller variants; reads up to
  // two replies. True when one of them ended the probe by its rules; false
  // leaves the controller variants unknown.
  bool Probe(int targetId);
  // The handshake. On success, identity (when given) becomes the unit's
  // edition 1..4 if the reply names one, and is left alone otherwise.
  bool Hello(int targetId, int* identity = nullptr);
  // Tells the unit where the component goes; success when it echoes the address.
  bool Start(int targetId, uint32_t flashAddress);
  // One chunk of 1..502 bytes (a longer count is cut to 502).
  DataReply Data(int targetId, const uint8_t* chunk, int count);
  // End of the data; the reply is read and not examined.
  void End(int targetId);
  // Compares the whole-component checksum with the unit's; target 2 has a
  // second try over 2048-byte blocks.
  TotalResult Total(int targetId, const uint8_t* data, size_t size);
  // Farewell; closes the link in use whatever the outcome.
  bool Bye(int targetId);

  // The buffer that holds the last request, then its reply.
  const SessionPacket& packet() const { return packet_; }

 private:
  // Fills the head and checksum of a request whose payload is already in the
  // buffer, taking the next sequence number.
  void buildRequest(uint8_t command, int length, int targetId);
  void sendRequest();
  // Reads one reply into the buffer. False when the read failed or delivered
  // nothing; bytes the read did not deliver are zero, so stale request bytes
  // are never judged as a reply.
  bool readReply();

  EngineProfile profile_;
  int targetVersion_ = 1;
  std::vector<std::unique_ptr<BulkLink>> links_;
  BulkLink* link_ = nullptr;  // the link in use
  SessionPacket packet_;
};

}  // namespace corvantide
