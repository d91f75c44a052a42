// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a libFuzzer target without libFuzzer: every file of the given corpus
// folders, then a fixed number of deterministic mutations of them. Accepts the
// libFuzzer flag -runs=N so the same command line works with both builds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/LittleEndian.h"

// Whichever fuzz target is linked with this driver defines this. The driver calls it once for each
// seed and once for each mutation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// Each root that is a file becomes one entry. Each regular file under a root folder, at any depth,
// becomes its own entry. Roots that are neither are skipped without a message.
std::vector<Bytes> loadCorpus(const std::vector<std::filesystem::path>& roots) {
  std::vector<Bytes> corpus;
  for (const auto& root : roots) {
    if (std::filesystem::is_regular_file(root)) {
      std::ifstream in(root, std::ios::binary);
      corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      continue;
    }
    if (!std::filesystem::is_directory(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return corpus;
}

Bytes mutate(const std::vector<Bytes>& corpus, std::mt19937& rng) {
  // With an empty corpus every mutation starts from an empty input, so only case 3 can give it
  // bytes.
  Bytes input = corpus.empty() ? Bytes{} : corpus[rng() % corpus.size()];
  // Each input gets between one and eight edits, and an edit may undo an earlier one.
  const int edits = 1 + static_cast<int>(rng() % 8);
  for (int i = 0; i < edits; ++i) {
    switch (rng() % 6) {
      case 0:  // flip a bit
        if (!input.empty()) input[rng() % input.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // set a byte to an interesting value
        if (!input.empty()) {
          static constexpr uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xF0, 0xF7, 0x20};
          input[rng() % input.size()] = kInteresting[rng() % sizeof(kInteresting)];
        }
        break;
      case 2:  // truncate
        // Keeps a prefix strictly shorter than the input: a 10-byte input becomes 0 to 9 bytes.
        if (!input.empty()) input.resize(rng() % input.size());
        break;
      case 3:  // insert random bytes
      {
        // The position may equal the size, which appends the bytes at the end.
        const size_t at = input.empty() ? 0 : rng() % (input.size() + 1);
        const size_t count = 1 + rng() % 16;
        Bytes extra(count);
        for (auto& b : extra) b = static_cast<uint8_t>(rng());
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
        break;
      }
      case 4:  // splice with another corpus entry
        if (!corpus.empty()) {
          const Bytes& other = corpus[rng() % corpus.size()];
          // Keeps the input up to cut and appends the other entry from `from` on. For example, cut
          // 4 of a 10-byte input and from 2 of a 6-byte entry give 4 + 4 = 8 bytes.
          const size_t cut = input.empty() ? 0 : rng() % input.size();
          const size_t from = other.empty() ? 0 : rng() % other.size();
          input.resize(cut);
          input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        }
        break;
      default:  // overwrite a 32-bit little-endian field with an extreme value
        if (input.size() >= 4) {
          static constexpr uint32_t kWords[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000, 502, 4096};
          const uint32_t word = kWords[rng() % (sizeof(kWords) / sizeof(kWords[0]))];
          // Only size - 3 start positions keep all four written bytes inside the input, so a
          // 4-byte input can only be written at 0.
          const size_t at = rng() % (input.size() - 3);
          corvantide::WriteLe32(&input[at], word);
        }
        break;
    }
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  // Used when -runs= is absent. A value strtol cannot read, such as -runs=abc, gives 0 and runs
  // the seeds only.
  long runs = 10000;
  std::vector<std::filesystem::path> roots;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-runs=", 0) == 0) {
      runs = std::strtol(arg.c_str() + 6, nullptr, 10);
    } else if (!arg.empty() && arg[0] != '-') {
      roots.emplace_back(arg);
    }
  }
  const auto corpus = loadCorpus(roots);
  // Seeds run first and unchanged, before any mutation.
  for (const auto& input : corpus) LLVMFuzzerTestOneInput(input.data(), input.size());

  // The seed is fixed, so the same corpus and run count give the same inputs each time, and a
  // crash repeats.
  std::mt19937 rng(0xC0A7u);
  for (long i = 0; i < runs; ++i) {
    const Bytes input = mutate(corpus, rng);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  // The process only gets here when every call returned; a trap or abort in the target ends it
  // first.
  std::printf("fuzz smoke: %zu seeds, %ld mutations, no crash\n", corpus.size(), runs);
  return 0;
}
