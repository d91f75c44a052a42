// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a 64 MiB package from the page cache with ReadPackage and reports the
// speed and the memory the read needs, as a ratio to the package size. The
// goal is one copy of the component's bytes: a ratio under 1.1 plus a few
// MiB. A plain read() of the same file into one new buffer is the speed bound.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HeapMeter.h"
#include "package/Edition.h"
#include "package/PackageReader.h"
#include "package/PackageWriter.h"

namespace corvantide::bench {
namespace {

constexpr int32_t kDataSize = 64 << 20;
constexpr double kMiB = 1024.0 * 1024.0;

// The package file, written once for the whole run and removed at its end.
class SamplePackage {
 public:
  static const SamplePackage& get() {
    static const SamplePackage package;
    return package;
  }
  const std::string& path() const { return path_; }
  size_t size() const { return size_; }

  ~SamplePackage() { std::filesystem::remove(path_); }

 private:
  SamplePackage()
      : path_((std::filesystem::temp_directory_path() /
               ("bench_package_" + std::to_string(::getpid()) + ".dat"))
                  .string()) {
    std::ofstream file(path_, std::ios::binary);
    file << EncodeHeader(kEditionFullsize) << EncodeRecordHead("R8 voice", "bench", kDataSize);
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + 7);
    for (int32_t written = 0; written < kDataSize; written += static_cast<int32_t>(block.size())) {
      file.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    file.close();
    size_ = std::filesystem::file_size(path_);
  }

  std::string path_;
  size_t size_ = 0;
};

// Resident-set high-water mark: "5" into clear_refs restarts it at the
// current resident size, so each read gets its own peak.
long statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0) return std::stol(line.substr(length + 1));
  }
  return -1;
}

bool resetResidentPeak() {
  return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
}

void BM_ReadPackage(benchmark::State& state) {
  const SamplePackage& package = SamplePackage::get();
  const double size = static_cast<double>(package.size());
  double heapRatio = 0;
  double rssRatio = 0;
  bool rssKnown = true;
  for (auto _ : state) {
    state.PauseTiming();
    ChunkList list;
    HeapMeter::resetPeak();
    const size_t heapBefore = HeapMeter::current();
    rssKnown = rssKnown && resetResidentPeak();
    const long rssBefore = statusKiB("VmRSS:");
    state.ResumeTiming();

    std::ifstream file(package.path(), std::ios::binary);
    const int result = ReadPackage(file, list, nullptr, {});

    state.PauseTiming();
    if (result != kPackageOk || list.size() != 1) state.SkipWithError("the package did not read");
    heapRatio = std::max(heapRatio, static_cast<double>(HeapMeter::peak() - heapBefore) / size);
    rssRatio = std::max(rssRatio, static_cast<double>(statusKiB("VmHWM:") - rssBefore) * 1024.0 / size);
    list.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.size()));
  state.counters["heap_peak_x"] = heapRatio;
  if (rssKnown) state.counters["rss_peak_x"] = rssRatio;
  state.counters["goal_x"] = 1.1 + 4 * kMiB / size;  // 1.1 times the package plus 4 MiB
}

// The bound: read() of the whole file into one fresh buffer, which pays the
// same page faults as any reader that keeps the bytes.
void BM_RawRead(benchmark::State& state) {
  const SamplePackage& package = SamplePackage::get();
  for (auto _ : state) {
    std::unique_ptr<char[]> buffer(new char[package.size()]);
    const int fd = ::open(package.path().c_str(), O_RDONLY);
    size_t done = 0;
    while (done < package.size()) {
      const auto got = ::read(fd, buffer.get() + done, package.size() - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    ::close(fd);
    if (done != package.size()) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.get());
    state.PauseTiming();  // freeing is not timed for the reader either
    buffer.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.size()));
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(BM_ReadPackage)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace
}  // namespace corvantide::bench

BENCHMARK_MAIN();
