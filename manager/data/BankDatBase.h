// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One bank as the browsers and the editing operations see it: a bank file or a
// bank of the unit, single or multi. Callers learn which with getDataInfo.
//
// Whatever names bank data without owning it (a request waiting for the
// unit) holds a juce::WeakReference to it, which reads null once the data is
// gone.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

#include "manager/data/NewestFirstList.h"
#include "manager/data/PatchData.h"
#include "manager/data/SlotSelection.h"

namespace corvantide {

// Results of save(): the file was replaced, writing failed, or there is no path.
inline constexpr int kSaved = 1;
inline constexpr int kSaveFailed = 0;
inline constexpr int kNoPath = -1;

class BankDatBase {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void dataChanged(DataKind kind, int bankIndex, const std::string& filePath) = 0;
  };

  // Collects the saves and notifications of several changes into one, made when
  // the outermost batch finishes: an operation on many slots rewrites its file
  // once, and a failure part-way never leaves a half-edited file behind.
  class ChangeBatch {
   public:
    explicit ChangeBatch(BankDatBase& data);
    ~ChangeBatch();
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;
    // The result of the deferred save, or kSaved when nothing was changed.
    int finish();

   private:
    BankDatBase& data_;
    bool finished_ = false;
  };

  BankDatBase() = default;
  virtual ~BankDatBase() = default;
  BankDatBase(const BankDatBase&) = delete;
  BankDatBase& operator=(const BankDatBase&) = delete;

  virtual DataInfo getDataInfo() const = 0;
  virtual int setField22(const SlotSelection& selection, uint16_t value);
  virtual int setName(int slot, const std::string& name);
  virtual std::string getName(int slot) const;
  // `destination`, when given, has room for kPatchCapacity bytes.
  virtual int getPatch(int slot, uint8_t* destination) const;
  virtual int setPatch(int slot, const uint8_t* source, int length);
  // False when the move was refused (nothing changed).
  virtual bool moveSelection(int target, const SlotSelection& selection);
  virtual void swapSelection(int target, const SlotSelection& selection);
  virtual int setMultiRecord(int slot, const uint8_t* source, int length);
  // `destination`, when given, has room for kMultiRecordCapacity bytes.
  virtual int getMultiRecord(int slot, uint8_t* destination) const;
  virtual int getMultiPatch(int slot, MultiPatchRecord& record) const;
  virtual int setMultiPatch(int slot, const MultiPatchRecord& record);
  virtual int save();

  // save(), then tell every listener, the most recently added first.
  int saveAndNotify();
  // Whether the last save that saveAndNotify made (outside a batch) failed.
  bool lastSaveFailed() const { return lastSave_ == kSaveFailed; }
  // Tells the listeners without saving, for data that did not change. A
  // listener may remove itself or another while it is told (one removed
  // before its turn is not told), or even destroy this data (the rest are
  // then not told).
  void notifyListeners();

  void addListener(Listener* listener);
  void removeListener(Listener* listener);

  // Changes that arrive one at a time over a while (patches fetched into a
  // bank file) are saved and told when the holder says, not one by one: while
  // held, saveAndNotify only notes the change, as in a batch.
  void holdSaves() { ++batchDepth_; }
  // Saves and tells what changed since the last time, keeping the hold;
  // kSaved when nothing changed. A listener may destroy this data.
  int saveHeldChanges();
  // Ends one hold, saving and telling what is left when it was the last.
  int releaseSaves();

 private:
  NewestFirstList<Listener> listeners_;
  int batchDepth_ = 0;
  bool changePending_ = false;
  int lastSave_ = kSaved;
  JUCE_DECLARE_WEAK_REFERENCEABLE(BankDatBase)
};

// Bank data named by something that does not own it (a request waiting for
// the unit): reads null once the data is gone. Made and read on the message
// thread, where the data lives.
template <typename Data>
class DataRef {
 public:
  // Implicit: a request is built from the pointer it names.
  DataRef(Data* data = nullptr) : ref_(data) {}
  Data* get() const { return static_cast<Data*>(ref_.get()); }
  Data* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  juce::WeakReference<BankDatBase> ref_;
};

}  // namespace corvantide
