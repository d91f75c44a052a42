// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the link's receive side with MIDI messages, framed payloads, slices,
// requests and ticks in any order. Checks that no record leaks: after the
// queue is cleared, every pooled record must be free again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/LittleEndian.h"
#include "manager/protocol/SysExLink.h"
#include "manager/wire/Base64.h"
#include "manager/wire/Crc32.h"

namespace {

using corvantide::SysExLink;
using Bytes = std::vector<uint8_t>;

// Aborts on any outgoing frame that is shorter than 8 bytes or does not start with 0xF0 and end
// with 0xF7. Otherwise it counts the frame.
class CountingOutput : public corvantide::SysExOutput {
 public:
  void sendSysEx(const uint8_t* frame, size_t size) override {
    if (size < 8 || frame[0] != 0xF0 || frame[size - 1] != 0xF7) std::abort();
    ++frames;
  }
  size_t frames = 0;
};

// The CRC of the payload goes first as 4 little-endian bytes, then the payload. That packet is
// Base64-encoded between the six head bytes and a closing 0xF7, so the frame is 7 bytes plus the
// encoded size.
Bytes framed(const uint8_t* payload, size_t size) {
  Bytes packet(4 + size);
  const uint32_t crc = corvantide::Crc32Jam(payload, size);
  corvantide::WriteLe32(packet.data(), crc);
  std::copy(payload, payload + size, packet.begin() + 4);
  Bytes frame(7 + corvantide::Base64EncodedSize(packet.size()));
  const uint8_t head[6] = {0xF0, 0x00, 0x20, 0x2B, 0x00, 0x6F};
  std::copy(head, head + 6, frame.begin());
  corvantide::Base64Encode(packet.data(), packet.size(), reinterpret_cast<char*>(frame.data() + 6));
  frame.back() = 0xF7;
  return frame;
}

// The first byte chooses one of ten requests, the next two are its arguments and the rest is its
// data. A chunk shorter than three bytes sends nothing.
void encode(SysExLink& link, const uint8_t* data, size_t size) {
  if (size < 3) return;
  const uint8_t a = data[1], b = data[2];
  const uint8_t* rest = data + 3;
  const int n = static_cast<int>(size - 3);
  switch (data[0] % 10) {
    case 0:
      link.EncodeGetBankList();
      break;
    case 1:
      link.EncodeGetPatchList(a);
      break;
    case 2:
      link.EncodeUpload(a, b);
      break;
    case 3:
      link.EncodeDownload(a, b, rest, n);
      break;
    case 4:
      link.EncodeRename(a, b, reinterpret_cast<const char*>(rest), n);
      break;
    case 5:
      link.EncodeInsertPatch(a, b, rest, n);
      break;
    case 6:
      link.EncodeGetHardwareVer();
      break;
    case 7:
      link.EncodeBurnPatch();
      break;
    case 8:
      link.EncodeGetMicroTuning(a);
      break;
    default:
      link.EncodeGetMultiPatch(a, b);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CountingOutput output;
  // The link is made once and kept for the whole run, so its state carries from one input to the
  // next. Only the error latch is cleared at the start of each input.
  static SysExLink& link = *[] {
    auto* l = new SysExLink;
    l->framer().setOutput(&output);
    return l;
  }();
  link.queue().clearErrorLatched();

  // Chunks: kind, two length bytes (little-endian), then the bytes.
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t kind = data[at];
    // The declared length is clipped to what is left. If 5 bytes follow the header and it declares
    // 300, the chunk is 5 bytes and the loop ends.
    const size_t length = std::min<size_t>(corvantide::ReadLe16(data + at + 1), size - at - 3);
    const uint8_t* chunk = data + at + 3;
    at += 3 + length;
    switch (kind % 5) {
      case 0: {  // a raw MIDI message
        link.framer().RecvMidiMessage(chunk, length);
        break;
      }
      case 1: {  // a payload in a good frame
        const Bytes frame = framed(chunk, length);
        link.framer().RecvMidiMessage(frame.data(), frame.size());
        break;
      }
      case 2: {  // a slice in a good frame
        // The chunk is prefixed with the two bytes 22 and 0, then framed as in case 1.
        Bytes slice = {22, 0};
        slice.insert(slice.end(), chunk, chunk + length);
        const Bytes frame = framed(slice.data(), slice.size());
        link.framer().RecvMidiMessage(frame.data(), frame.size());
        break;
      }
      case 3:
        encode(link, chunk, length);
        break;
      default:
        // The tick is the chunk's first byte times 100, so 7 gives 700; an empty chunk gives 100.
        link.queue().tick(length > 0 ? chunk[0] * 100 : 100);
        break;
    }
  }
  // Clearing the queue must hand every pooled record back. Any record still in use afterwards
  // counts as a leak.
  link.queue().ClearQueue();
  if (link.framer().recordsInUse() != 0) std::abort();
  return 0;
}
