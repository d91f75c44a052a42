// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/ChangeNote.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace corvantide {

ChangeNote newChange(std::string description) {
  // A random start per process, counted up per change: two programs editing
  // the same bank never share an id.
  static const uint64_t start = static_cast<uint64_t>(juce::Random::getSystemRandom().nextInt64()) | 1u;
  static std::atomic<uint64_t> counter{0};
  return {std::move(description), start + 2 * counter.fetch_add(1)};
}

}  // namespace corvantide
