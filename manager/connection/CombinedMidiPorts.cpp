// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/connection/MidiPorts.h"

namespace corvantide {
namespace {

// Finds the provider an index of the joined list falls into and the index
// within its own list.
template <typename Names, typename Open>
auto openFromJoined(const std::vector<MidiPortProvider*>& providers, int index, Names names, Open open)
    -> decltype(open(providers.front(), 0)) {
  // A negative index opens nothing.
  if (index < 0) return nullptr;
  for (MidiPortProvider* provider : providers) {
    // Names are fetched again on each open, so an index taken from an earlier list refers to
    // whatever stands at that place now. With providers of 2 and 3 names, index 3 opens the second
    // provider's index 1.
    const int count = static_cast<int>(names(provider).size());
    if (index < count) return open(provider, index);
    index -= count;
  }
  // An index past the total of all lists opens nothing.
  return nullptr;
}

}  // namespace

// The joined list keeps providers_ order, which is the order openFromJoined counts through.
std::vector<std::string> CombinedMidiPorts::inputNames() {
  std::vector<std::string> names;
  for (MidiPortProvider* provider : providers_) {
    auto more = provider->inputNames();
    names.insert(names.end(), more.begin(), more.end());
  }
  return names;
}

std::vector<std::string> CombinedMidiPorts::outputNames() {
  std::vector<std::string> names;
  for (MidiPortProvider* provider : providers_) {
    auto more = provider->outputNames();
    names.insert(names.end(), more.begin(), more.end());
  }
  return names;
}

// The callback is captured by reference but used only during this call, where it is passed on to
// the chosen provider.
std::unique_ptr<MidiInputPort> CombinedMidiPorts::openInput(int index, InputCallback callback) {
  return openFromJoined(
      providers_, index, [](MidiPortProvider* p) { return p->inputNames(); },
      [&](MidiPortProvider* p, int i) { return p->openInput(i, callback); });
}

std::unique_ptr<MidiOutputPort> CombinedMidiPorts::openOutput(int index) {
  return openFromJoined(
      providers_, index, [](MidiPortProvider* p) { return p->outputNames(); },
      [](MidiPortProvider* p, int i) { return p->openOutput(i); });
}

// The call comes before "&& all", so every provider is asked even after one fails. The result is
// true only when all succeed.
bool CombinedMidiPorts::announceChanges(std::function<void()> changed) {
  bool all = true;
  for (MidiPortProvider* provider : providers_) all = provider->announceChanges(changed) && all;
  return all;
}

}  // namespace corvantide
