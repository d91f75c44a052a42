// SPDX-License-Identifier: GPL-3.0-or-later
// Frame codec speed on a whole patch payload (the download of one 2808-byte
// patch), against memcpy of the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "manager/wire/Base64.h"
#include "manager/wire/Crc32.h"

namespace {

using Clock = std::chrono::steady_clock;
// Two 2-byte fields ahead of the 2808 patch bytes, 2812 bytes in all.
constexpr size_t kPayload = 2 + 2 + 2808;

std::vector<uint8_t> patchPayload() {
  std::vector<uint8_t> payload(kPayload);
  // The byte pattern is varied rather than constant, e.g. i = 2 gives 269, stored as 13.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 131 + 7);
  return payload;
}

// MB/s of memcpy on the payload, measured once per run.
double memcpyRate() {
  // The static lambda runs only on the first call, so every benchmark in the run divides by the
  // same memcpy figure.
  static const double rate = [] {
    const auto source = patchPayload();
    std::vector<uint8_t> copy(kPayload);
    const int rounds = 200000;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
      std::memcpy(copy.data(), source.data(), kPayload);
      // Makes the copied bytes count as observed, so the loop of copies is not dropped.
      benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Bytes copied over seconds, in MB/s: 2812 × 200000 bytes in 0.05 s gives about 11248.
    return kPayload * static_cast<double>(rounds) / seconds / 1e6;
  }();
  return rate;
}

// The rate is taken from this file's own clock, started before the loop, so it covers the whole
// loop rather than the library's timed share.
void report(benchmark::State& state, Clock::time_point start) {
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double rate = kPayload * static_cast<double>(state.iterations()) / seconds / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(kPayload * state.iterations()));
  state.counters["MB/s"] = rate;
  state.counters["memcpy_MB/s"] = memcpyRate();
  state.counters["fraction_of_memcpy"] = rate / memcpyRate();
}

void BM_Memcpy(benchmark::State& state) {
  const auto source = patchPayload();
  std::vector<uint8_t> copy(kPayload);
  const auto start = Clock::now();
  for (auto _ : state) {
    std::memcpy(copy.data(), source.data(), kPayload);
    benchmark::ClobberMemory();
  }
  report(state, start);
}

// What the sender does: checksum, then Base64 of checksum and payload.
void BM_EncodePatch(benchmark::State& state) {
  const auto payload = patchPayload();
  // Four leading bytes hold the checksum, followed by the payload.
  std::vector<uint8_t> packet(4 + kPayload);
  std::vector<char> text(corvantide::Base64EncodedSize(packet.size()));
  std::memcpy(packet.data() + 4, payload.data(), kPayload);
  const auto start = Clock::now();
  for (auto _ : state) {
    const uint32_t crc = corvantide::Crc32Jam(packet.data() + 4, kPayload);
    // The checksum goes in host byte order, and the decoder reads it back the same way.
    std::memcpy(packet.data(), &crc, 4);
    benchmark::DoNotOptimize(corvantide::Base64Encode(packet.data(), packet.size(), text.data()));
  }
  report(state, start);
}

// What the receiver does: Base64 back to bytes, then the checksum check.
void BM_DecodePatch(benchmark::State& state) {
  std::vector<uint8_t> packet(4 + kPayload);
  const auto payload = patchPayload();
  const uint32_t crc = corvantide::Crc32Jam(payload.data(), kPayload);
  std::memcpy(packet.data(), &crc, 4);
  std::memcpy(packet.data() + 4, payload.data(), kPayload);
  // The extra zero byte ends the text, because Base64Decode gets no text length.
  std::vector<char> text(corvantide::Base64EncodedSize(packet.size()) + 1, 0);
  corvantide::Base64Encode(packet.data(), packet.size(), text.data());
  std::vector<uint8_t> decoded(packet.size());
  const auto start = Clock::now();
  for (auto _ : state) {
    const int length = corvantide::Base64Decode(text.data(), decoded.data(), decoded.size());
    uint32_t sent = 0;
    std::memcpy(&sent, decoded.data(), 4);
    // Fails unless all 2816 bytes come back and the checksum over the payload matches the one
    // sent.
    if (length != static_cast<int>(packet.size()) ||
        corvantide::Crc32Jam(decoded.data() + 4, kPayload) != sent)
      state.SkipWithError("decode failed");
  }
  report(state, start);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_EncodePatch);
BENCHMARK(BM_DecodePatch);

}  // namespace

BENCHMARK_MAIN();
