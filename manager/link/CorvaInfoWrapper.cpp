#include "manager/link/CorvaInfoWrapper.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace corvantide {
namespace {

// Recursive, so that a listener may create or destroy listeners while it is
// being told.
std::recursive_mutex& listLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::vector<CorvaInfoWrapper*>& listeners() {
  static std::vector<CorvaInfoWrapper*> list;
  return list;
}

template <typename Call>
void tellNewestFirst(Call call) {
  std::lock_guard<std::recursive_mutex> guard(listLock());
  auto& list = listeners();
  // Indexed from the end and re-checked, since a listener may leave the
  // list during its own call.
  for (size_t i = list.size(); i-- > 0;)
    if (i < list.size()) call(*list[i]);
}

}  // namespace

CorvaInfoWrapper::CorvaInfoWrapper() {
  std::lock_guard<std::recursive_mutex> guard(listLock());
  listeners().push_back(this);
}

CorvaInfoWrapper::~CorvaInfoWrapper() {
  std::lock_guard<std::recursive_mutex> guard(listLock());
  auto& list = listeners();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CorvaInfoWrapper::notifyBankList(const juce::StringArray& names) {
  tellNewestFirst([&](CorvaInfoWrapper& listener) { listener.bankListReceived(names); });
}

void CorvaInfoWrapper::notifyHardwareInfo(int info) {
  tellNewestFirst([&](CorvaInfoWrapper& listener) { listener.hardwareInfoReceived(info); });
}

}  // namespace corvantide
