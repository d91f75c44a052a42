// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listeners told the most recently added first, which a listener may change
// while it is told: one removed before its turn is not told, one added is
// told from the next time on, and the list may even go with its owner during
// a call (the telling then stops). Not locked: the owner locks when threads
// share it.
#include <algorithm>
#include <vector>

namespace corvantide {

template <typename Listener>
class NewestFirstList {
 public:
  void add(Listener* listener) {
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
      listeners_.push_back(listener);
  }

  // While the list is told, the place stays (empty), so the others keep theirs.
  void remove(Listener* listener) {
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    if (telling_ > 0)
      *it = nullptr;
    else
      listeners_.erase(it);
  }

  template <typename Call>
  void call(const Call& call) {
    callWhile([] { return true; }, call);
  }

  // Stops as soon as listOwnerExists() is false after a call: the list is
  // gone with its owner, and nothing of it is touched any more.
  template <typename Exists, typename Call>
  void callWhile(const Exists& listOwnerExists, const Call& call) {
    ++telling_;
    for (size_t i = listeners_.size(); i-- > 0;) {
      if (Listener* listener = listeners_[i]) {
        call(*listener);
        if (!listOwnerExists()) return;
      }
    }
    if (--telling_ == 0) std::erase(listeners_, nullptr);
  }

 private:
  std::vector<Listener*> listeners_;
  int telling_ = 0;
};

}  // namespace corvantide
