// SPDX-License-Identifier: GPL-3.0-or-later
// The librarian's costs, each measured side by side with its bound in one run:
//
// - find over 10,000 generated bank files of 128 slots: cold (no name index:
//   every file read and parsed) against reading the same bytes raw, and warm
//   (the index checked against every file's size and time) against a bare
//   walk of the folder that looks at the same files' sizes and times;
// - the history's cost per edit: a rename of a full bank file (128 patches of
//   2808 bytes, rewritten and flushed to disk) with the history against the
//   same rename without it (medians of 41 turns, and of each turn's difference), with a history that holds
//   no other bank and one that holds 1,000 others;
// - dupes over 1,000 bank files (warm index) against find over the same.
//
// The generated banks (short patches, so that 10,000 banks take ~100 MB)
// are kept in the temporary folder between runs and made again when missing.
#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "manager/data/BankHistory.h"
#include "manager/data/ChangeNote.h"
#include "manager/data/NameIndex.h"
#include "manager/data/SlotSearch.h"

namespace {

using namespace corvantide;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time of this thread (user and system), in ms: on a busy
// machine the wall time mostly measures the others.
double cpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

const char* const kWords[] = {"Warm", "Dark", "Glass", "Soft", "Icy", "Deep", "Bright", "Dusty"};
const char* const kKinds[] = {"Pad", "Lead", "Bass", "Keys", "Bells", "Choir", "Strings", "Pluck"};

// `count` banks under the folder, 100 to a subfolder; slot names vary and
// one patch in 50 repeats another's sound.
fs::path generated(int count) {
  const auto root = fs::temp_directory_path() / ("corvantide-bench-library-" + std::to_string(count));
  if (fs::exists(root / "done")) return root;
  fs::remove_all(root);
  CorvaDat bank;
  std::vector<uint8_t> patch(40);
  for (int b = 0; b < count; ++b) {
    for (int s = 0; s < kSlotCount; ++s) {
      const int n = b * kSlotCount + s;
      std::fill(patch.begin(), patch.end(), static_cast<uint8_t>(n % 50 == 0 ? 7 : n * 31 + 5));
      patch[30] = static_cast<uint8_t>(n % 50 == 0 ? 0 : n >> 8);
      patch[31] = static_cast<uint8_t>(n % 50 == 0 ? 0 : n >> 16);
      writeNameField(patch.data() + kPatchNameOffset,
                     std::string(kWords[n % 8]) + " " + kKinds[(n / 8) % 8] + " " + std::to_string(n % 1000));
      bank.fillSlot(s, patch.data(), static_cast<int>(patch.size()));
    }
    const auto folder = root / std::to_string(b / 100);
    fs::create_directories(folder);
    writeSingleBankFile(bank, textOf(folder / ("bank" + std::to_string(b) + ".corva")));
  }
  std::ofstream(root / "done") << "1";
  return root;
}

std::vector<const BankPrint*> pointersTo(const std::vector<BankPrint>& banks) {
  std::vector<const BankPrint*> prints;
  for (const auto& b : banks) prints.push_back(&b);
  return prints;
}

void BM_Find10000Banks(benchmark::State& state) {
  const auto root = generated(10000);
  const auto indexFile = fs::temp_directory_path() / ("corvantide-bench-index-" + std::to_string(::getpid()));
  for (auto _ : state) {
    fs::remove(indexFile);
    // Bound of the cold search: the bytes of every bank read raw.
    auto start = Clock::now();
    size_t bytes = 0;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".corva") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<char> content(static_cast<size_t>(entry.file_size()));
      in.read(content.data(), static_cast<std::streamsize>(content.size()));
      bytes += content.size();
      ++files;
    }
    const double rawMs = msSince(start);

    ScanCounts counts;
    start = Clock::now();
    auto banks = NameIndex(indexFile).scan(root, &counts);
    auto found = findByName(banks, "warm p*d 1?");
    const double coldMs = msSince(start);
    if (counts.read != files) state.SkipWithError("the cold search did not read every bank");

    // Bound of the warm search: the same walk looking at sizes and times.
    start = Clock::now();
    double cpuStart = cpuMs();
    int64_t sum = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.path().extension() == ".corva")
        sum +=
            static_cast<int64_t>(entry.file_size()) + entry.last_write_time().time_since_epoch().count() % 2;
    const double walkMs = msSince(start);
    const double walkCpuMs = cpuMs() - cpuStart;
    benchmark::DoNotOptimize(sum);

    start = Clock::now();
    cpuStart = cpuMs();
    banks = NameIndex(indexFile).scan(root, &counts);
    const auto warmFound = findByName(banks, "warm p*d 1?");
    const double warmMs = msSince(start);
    const double warmCpuMs = cpuMs() - cpuStart;
    if (counts.read != 0 || counts.known != files || warmFound.size() != found.size())
      state.SkipWithError("the warm search read banks again or found something else");

    state.SetIterationTime(warmMs / 1000);
    state.counters["banks"] = files;
    state.counters["found"] = static_cast<double>(found.size());
    state.counters["MB_read_cold"] = static_cast<double>(bytes) / 1e6;
    state.counters["index_MB"] = static_cast<double>(fs::file_size(indexFile)) / 1e6;
    state.counters["cold_ms"] = coldMs;
    state.counters["raw_read_ms"] = rawMs;
    state.counters["cold_over_raw_read"] = coldMs / rawMs;
    state.counters["warm_ms"] = warmMs;
    state.counters["walk_ms"] = walkMs;
    state.counters["warm_over_walk"] = warmMs / walkMs;
    state.counters["warm_cpu_ms"] = warmCpuMs;
    state.counters["walk_cpu_ms"] = walkCpuMs;
    state.counters["warm_over_walk_cpu"] = warmCpuMs / walkCpuMs;
  }
  fs::remove(indexFile);
}
BENCHMARK(BM_Find10000Banks)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HistoryCostPerEdit(benchmark::State& state) {
  juce::TemporaryFile scratch;
  const auto folder = pathFromText(scratch.getFile().getFullPathName().toStdString());
  fs::create_directories(folder);
  const auto path = textOf(folder / "full.corva");
  {
    CorvaDat bank;
    std::vector<uint8_t> patch(kPatchCapacity);
    for (int s = 0; s < kSlotCount; ++s) {
      for (size_t i = 0; i < patch.size(); ++i) patch[i] = static_cast<uint8_t>(i * 7 + s);
      writeNameField(patch.data() + kPatchNameOffset, "Patch " + std::to_string(s));
      bank.fillSlot(s, patch.data(), kPatchCapacity);
    }
    writeSingleBankFile(bank, path);
  }
  // The history of a user who has edited many other banks before: each
  // with a few kept versions of another bank file.
  {
    BankHistory other(folder / "history");
    for (int b = 0; b < state.range(0); ++b) {
      const auto otherBank = folder / ("other" + std::to_string(b) + ".corva");
      std::ofstream(otherBank) << "version of bank " << b;
      for (int v = 0; v < 3; ++v) other.keep(otherBank, newChange("rename slot 1 to Other"));
      fs::remove(otherBank);
    }
  }
  // What the filling left unwritten would otherwise be flushed by the first
  // measured edits.
  ::sync();
  BankHistory history(folder / "history");
  BankDatManager manager(nullptr, {}, FactoryDigests());
  const int entry = manager.openSingleBankFile(path);
  constexpr int kEdits = 41;
  auto median = [](std::vector<double> ms) {
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
  };
  for (auto _ : state) {
    // Turns, so that a busy moment of the machine falls on both alike; the
    // medians, so that one slow flush to the disk does not decide.
    std::vector<double> plainMs, historyMs;
    for (int i = 0; i < kEdits; ++i) {
      installBankHistory(nullptr);
      auto start = Clock::now();
      manager.renamePatch(entry, 0, "Plain " + std::to_string(i));
      plainMs.push_back(msSince(start));
      installBankHistory(&history);
      start = Clock::now();
      manager.renamePatch(entry, 0, "Kept " + std::to_string(i));
      historyMs.push_back(msSince(start));
    }
    installBankHistory(nullptr);
    const auto versions = history.versions(pathFromText(path));
    if (static_cast<int>(versions.size()) != kEdits) state.SkipWithError("not one version per edit");
    const double plain = median(plainMs), kept = median(historyMs);
    // Each turn's difference, so that both edits of a turn meet the same
    // moment of the disk (every flush of this file system also writes what
    // other programs changed).
    std::vector<double> turnMs;
    for (int i = 0; i < kEdits; ++i) turnMs.push_back(historyMs[i] - plainMs[i]);
    state.SetIterationTime(kept / 1000);
    state.counters["file_KB"] = static_cast<double>(fs::file_size(path)) / 1e3;
    state.counters["other_histories"] = static_cast<double>(state.range(0));
    state.counters["edit_ms"] = plain;
    state.counters["edit_with_history_ms"] = kept;
    state.counters["history_share"] = (kept - plain) / plain;
    state.counters["turn_difference_share"] = median(turnMs) / plain;
    state.counters["first_edit_with_history_ms"] = historyMs.front();
  }
  manager.release(entry);
  fs::remove_all(folder);
}
BENCHMARK(BM_HistoryCostPerEdit)
    ->Arg(0)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Dupes1000Banks(benchmark::State& state) {
  const auto root = generated(1000);
  const auto indexFile = fs::temp_directory_path() / ("corvantide-bench-dupes-" + std::to_string(::getpid()));
  NameIndex(indexFile).scan(root);
  for (auto _ : state) {
    auto start = Clock::now();
    auto banks = NameIndex(indexFile).scan(root);
    const auto found = findByName(banks, "pad");
    const double findMs = msSince(start);
    start = Clock::now();
    banks = NameIndex(indexFile).scan(root);
    const auto groups = findDuplicates(pointersTo(banks.prints()));
    const double dupesMs = msSince(start);
    state.SetIterationTime(dupesMs / 1000);
    state.counters["slots"] = static_cast<double>(banks.slotCount());
    state.counters["same_sound_groups"] = static_cast<double>(groups.sameSound.size());
    state.counters["same_name_groups"] = static_cast<double>(groups.sameName.size());
    state.counters["dupes_ms"] = dupesMs;
    state.counters["find_ms"] = findMs;
    state.counters["dupes_over_find"] = dupesMs / findMs;
    benchmark::DoNotOptimize(found);
  }
  fs::remove(indexFile);
}
BENCHMARK(BM_Dupes1000Banks)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
