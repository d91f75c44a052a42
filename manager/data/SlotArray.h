// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 128 slot records of a bank file, allocated when the first record is
// stored and shared by copies until one of them changes.
//
// A Grande's backup image holds eighteen of these (6 MB): an empty bank
// costs nothing, and a snapshot of the image for the backup's writer thread
// copies pointers, not megabytes, on the message thread. The array a copy
// shares is never changed in place again: the first change on either side
// after a copy takes a private array first. The flag that says so is only
// touched by the thread that owns each side, and the other thread only
// reads the shared array, so sharing needs no lock.
#include <array>
#include <cstdint>
#include <memory>

#include "manager/data/PatchData.h"

namespace corvantide {

template <typename Slot>
class SlotArray {
 public:
  using Slots = std::array<Slot, kSlotCount>;

  // An empty slot when nothing was ever stored.
  const Slot& operator[](int slot) const { return slots_ ? (*slots_)[static_cast<size_t>(slot)] : empty(); }
  // The slots to change in place: allocated, or made private, first.
  Slots& change() {
    if (!slots_) {
      slots_ = std::make_shared<Slots>();
    } else if (shared_) {
      slots_ = std::make_shared<Slots>(*slots_);
    }
    shared_ = false;
    return *slots_;
  }
  Slot& change(int slot) { return change()[static_cast<size_t>(slot)]; }
  // Stores a record as Slot::assign does; emptying a slot of an array that
  // holds nothing takes no memory.
  void assign(int slot, const uint8_t* source, int length) {
    if ((source == nullptr || length <= 0) && !slots_) return;
    change(slot).assign(source, length);
  }
  // Every slot empty; the memory goes.
  void clear() {
    slots_.reset();
    shared_ = false;
  }
  // Takes the other's slots; both copy before their next change.
  void shareFrom(const SlotArray& other) {
    slots_ = other.slots_;
    shared_ = other.shared_ = slots_ != nullptr;
  }
  void swap(SlotArray& other) {
    slots_.swap(other.slots_);
    std::swap(shared_, other.shared_);
  }
  bool allocated() const { return slots_ != nullptr; }

 private:
  static const Slot& empty() {
    static const Slot none{};
    return none;
  }

  std::shared_ptr<Slots> slots_;
  mutable bool shared_ = false;
};

}  // namespace corvantide
