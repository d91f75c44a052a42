// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever the unit replies, a whole session runs to its end without reading
// or writing outside the engine's packet buffer.
#include <cstring>
#include <memory>
#include <vector>

#include "engine/UpdateEngine.h"
#include "fuzz/session/Frames.h"

namespace {

using namespace corvantide;

// Serves the input's frames as replies; an empty frame is a failed read.
class FrameLink : public BulkLink {
 public:
  // The frames are held by reference and shared with the test body, so they must outlive the link.
  explicit FrameLink(fuzzing::Frames& frames) : frames_(frames) {}
  const char* kind() const override { return "fuzz"; }
  bool open() override { return open_ = true; }
  bool isOpen() const override { return open_; }
  void close() override { open_ = false; }
  // Writes are accepted and dropped; only replies come from the input.
  int write(const uint8_t*, int) override { return kLinkDone; }
  int read(uint8_t* buffer, int count, int& delivered) override {
    delivered = 0;
    const uint8_t* frame = nullptr;
    size_t size = 0;
    if (!frames_.next(frame, size) || size == 0) return kLinkFailed;
    // A frame longer than count is cut to count, and the rest of it is lost rather than kept for
    // the next read. For example, a 700-byte frame with count 512 delivers 512 bytes.
    delivered = static_cast<int>(size < static_cast<size_t>(count) ? size : count);
    std::memcpy(buffer, frame, static_cast<size_t>(delivered));
    return kLinkDone;
  }

 private:
  fuzzing::Frames& frames_;
  bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the target, 0 to 5, and its top bit picks the profile; the remaining
  // bytes are the frames.
  const int target = data[0] % 6;
  const EngineProfile profile = (data[0] & 0x80) ? EngineProfile::MacOS : EngineProfile::Windows;
  fuzzing::Frames frames(data + 1, size - 1);
  // The shared session state is reset so that nothing from the previous input carries over.
  SessionState::instance().reset();
  UpdateEngine engine(
      [&frames] {
        std::vector<std::unique_ptr<BulkLink>> links;
        links.push_back(std::make_unique<FrameLink>(frames));
        return links;
      },
      profile);
  engine.open();
  engine.Probe(target);
  int identity = 0;
  engine.Hello(target, &identity);
  engine.Start(target, 0x08000000);
  // Only the first three bytes are nonzero; the rest are zero.
  const uint8_t chunk[600] = {1, 2, 3};
  engine.Data(target, chunk, 80);
  engine.Data(target, chunk, 600);
  engine.End(target);
  engine.Total(target, chunk, sizeof chunk);
  engine.Bye(target);
  return 0;
}
