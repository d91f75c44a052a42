// SPDX-License-Identifier: GPL-3.0-or-later
// The manager's traffic recorded at its MIDI ports: a request to the
// simulated unit through traced virtual ports, on a manual clock, once clean
// and once with the unit's answer lost on the cable.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "manager/connection/MidiDeviceBase.h"
#include "manager/connection/TracingMidiPorts.h"
#include "manager/protocol/SysExLink.h"
#include "sim/midiports/VirtualMidiPorts.h"
#include "tests/trace/TraceLines.h"

namespace corvantide {
namespace {

struct NoCallback : device_callback {
  void onDisconnect() override {}
};

struct Capture : SysExOutput {
  void sendSysEx(const uint8_t* frame, size_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

std::string hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
  return text;
}

using Request = std::function<int(SysExLink&)>;
const Request kBankList = [](SysExLink& link) { return link.EncodeGetBankList(); };
const Request kKeepSilent = [](SysExLink& link) { return link.EncodeKeepSilence(); };

// The frame a fresh queue sends for a request.
std::string frameOf(const Request& request) {
  SysExLink link;
  Capture capture;
  link.framer().setOutput(&capture);
  EXPECT_EQ(request(link), 0);
  link.queue().tick(100);
  EXPECT_FALSE(capture.frames.empty());
  link.framer().setOutput(nullptr);
  return capture.frames.empty() ? std::string() : hex(capture.frames.front());
}

std::string transferLine(const char* dir, const std::string& data) {
  return std::string(R"({"link":"midi","dir":")") + dir + R"(","data":")" + data + R"(","result":0})";
}

const std::string kOpen = R"({"link":"midi","event":"open","kind":"virtual","ok":true})";
const std::string kClose = R"({"link":"midi","event":"close","kind":"virtual","ok":true})";

// Sends one request to the unit over traced ports and runs the clock for
// runMs; returns the trace without its time stamps.
std::vector<std::string> traceRequest(sim::VirtualOptions options, const Request& request, int runMs) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  WireTrace trace(file, [] { return 0.0; });
  options.link.latencyMs = 1;
  options.link.bytesPerSecond = 1000000;
  sim::VirtualUnit unit(options, sim::VirtualUnit::Clock::Manual);
  sim::VirtualMidiPorts virtualPorts({&unit});
  TracingMidiPorts ports(virtualPorts, trace, "virtual");
  {
    SysExLink link;
    NoCallback callback;
    MidiDeviceBase::Services services;
    int64_t now = 0;
    services.nowMs = [&] { return now; };
    services.sleepMs = [](int) {};
    services.runOnMessageThread = [](std::function<void()>) {};
    services.startWatchdog = false;
    MidiDeviceBase device(ports, link, &callback, services);
    EXPECT_TRUE(device.autoConnect());
    EXPECT_EQ(request(link), 0);
    for (int t = 0; t < runMs; t += 100) {
      now += 100;
      unit.advanceTo(static_cast<double>(now));
      link.queue().tick(100);
    }
    device.closePorts();
  }
  std::vector<std::string> lines;
  for (const auto& line : testkit::readLines(file)) lines.push_back(testkit::withoutTime(line));
  return lines;
}

bool isAnswer(const std::string& line) {
  return line.rfind(R"({"link":"midi","dir":"in","data":"f0)", 0) == 0 &&
         line.find(R"(f7","result":0})") != std::string::npos;
}

TEST(MidiTrace, RecordsEachWholeMessageBetweenOpenAndClose) {
  const auto lines = traceRequest({}, kBankList, 300);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], kOpen);  // input
  EXPECT_EQ(lines[1], kOpen);  // output
  EXPECT_EQ(lines[2], transferLine("out", frameOf(kBankList)));
  EXPECT_TRUE(isAnswer(lines[3])) << lines[3];
  EXPECT_EQ(lines[4], kClose);
  EXPECT_EQ(lines[5], kClose);
}

TEST(MidiTrace, ALostAnswerShowsAsARequestSentAgain) {
  sim::VirtualOptions options;
  options.linkFaults.dropFrames = {2};  // frame 1 is the request, frame 2 its answer
  const auto lines = traceRequest(options, kKeepSilent, 6000);
  ASSERT_EQ(lines.size(), 7u);
  const std::string request = transferLine("out", frameOf(kKeepSilent));
  EXPECT_EQ(lines[2], request);
  EXPECT_EQ(lines[3], request) << "nothing came in before the retry";
  EXPECT_TRUE(isAnswer(lines[4])) << lines[4];
}

}  // namespace
}  // namespace corvantide
