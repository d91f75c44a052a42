// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update job's two steps: writing one component into the unit
// (BurnComponent) and the identification that comes before an update
// (CheckUnit). Both report through a MessageSink and return 0 for success
// and 1 for failure. The engine's profile decides the build's differences.
#include <cstdint>

#include "engine/MessageSink.h"
#include "engine/Report.h"
#include "engine/UpdateEngine.h"

namespace corvantide {

// Bytes per data packet: 80 for the controllers (targets 1, 2, 4, 5), 502 for
// the main boards (0, 3).
int ChunkSizeFor(int targetId);

// One component's session: open, probe, controller-variant match, hello,
// start, data with resends after "Checksum error.", end, whole-component
// checksum, farewell. A controller component meant for the other chip
// variant is passed over: as a success (link left open, no farewell) when the
// package also holds the variant found, otherwise as a failure after the
// note (type 5) and a farewell. A controller component whose probe got no
// valid reply fails with "No reply from the unit.": its variant is unknown.
int BurnComponent(UpdateEngine& engine, uint32_t flashAddress, const uint8_t* data, int32_t length,
                  const MessageSink& sink, int targetId, const JobClock& clock = SystemClock);

// Opens the link, probes and greets the unit. On success *identity becomes
// the unit's edition 1..4 when it names one (it is left alone otherwise). The
// link stays open either way; the caller ends it with Bye.
int CheckUnit(UpdateEngine& engine, int targetId, const MessageSink& sink, int* identity,
              const JobClock& clock = SystemClock);

}  // namespace corvantide
