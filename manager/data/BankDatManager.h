// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owns the bank data that the two patch browsers show, the two clipboards and
// every editing operation on slots. Refusals go to the status line; bank files
// are changed directly, unit banks through the transfer engine's requests.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/data/BankDatBase.h"
#include "manager/data/BankHistory.h"
#include "manager/data/BankUndo.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/FactoryDigests.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/data/SlotEditOperations.h"
#include "manager/data/StatusLine.h"

namespace corvantide {

class UnitRequests;
struct BankFileChange;
class UnitBankBase;

class BankDatManager : public SlotEditOperations, public BankDatBase::Listener {
 public:
  // The browsers' table models: told the entry whose data changed, the most
  // recently added first. A listener may remove itself or another, or
  // release the entry, while it is told.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void entryChanged(int entry, BankDatBase& data) = 0;
  };

  static constexpr int kEntryCount = 2;

  // The process-wide manager. It has no transfer engine (unit banks do not
  // open) until setUnitRequests is called, and shows nothing until
  // setStatusLine is called.
  static BankDatManager& getInstance();

  BankDatManager(UnitRequests* requests, StatusLine statusLine, FactoryDigests factoryDigests);
  ~BankDatManager() override;
  BankDatManager(const BankDatManager&) = delete;
  BankDatManager& operator=(const BankDatManager&) = delete;

  void setUnitRequests(UnitRequests* requests) { requests_ = requests; }
  void setStatusLine(StatusLine statusLine) { statusLine_ = std::move(statusLine); }
  // Where a bank file that could not be changed is reported (it names the
  // file and why, and must stay until the user acts): the window shows a
  // box. Without one it goes to the status line.
  void setFileProblemReport(StatusLine report) { fileProblem_ = std::move(report); }

  // Each returns the entry index, or -1 when both entries hold other data (or,
  // for unit banks, when there is no transfer engine). A bank file that is
  // there but cannot be read is refused with a message naming it and why,
  // which `unreadable` also receives.
  int openSingleBankFile(const std::string& path, juce::String* unreadable = nullptr);
  int openMultiBankFile(const std::string& path, juce::String* unreadable = nullptr);
  int openSingleUnitBank(int bank);
  int openMultiUnitBank(int multiBank);
  // One user less; the last user's release destroys the data.
  void release(int entry);

  BankDatBase* getData(int entry) const;
  int getUserCount(int entry) const;
  // Whether the most recently opened data is a factory bank file.
  bool isFactoryData() const { return isFactoryData_; }
  CorvaDat& singleClipboard() { return *singleClipboard_; }
  MultiCorvaDat& multiClipboard() { return *multiClipboard_; }

  void addListener(Listener* listener);
  void removeListener(Listener* listener);

  // The bank files the entries show.
  std::vector<std::string> shownFiles() const;
  // Reads a shown bank file again after another program changed it, and
  // tells the listeners. A file that can no longer be read keeps what was
  // shown, and the status line says why.
  void reloadFile(const std::string& path);

  bool renamePatch(int entry, int slot, const std::string& name) override;
  bool renameMulti(int entry, int slot, const std::vector<std::string>& names) override;
  bool insertPatches(int entry, int target, int placement, const SlotSelection& selection) override;
  bool swapPatches(int entry, int target, const SlotSelection& selection) override;
  bool copyPatches(int targetEntry, int target, const SlotSelection& selection, int sourceEntry) override;
  bool copyToClipboard(int entry, const SlotSelection& selection) override;
  bool pasteFromClipboard(int entry, int target, int selectedCount) override;
  bool deletePatches(int entry, const SlotSelection& selection) override;

  void dataChanged(DataKind kind, int bankIndex, const std::string& filePath) override;

  // The kept versions of the bank file an entry shows (BankHistory.h): the
  // window's undo, redo and history. Each re-reads the file and tells the
  // listeners; false after the status line said why nothing was restored
  // (no history, a unit bank, a factory bank, no such version).
  bool undoChange(int entry);
  bool redoChange(int entry);
  bool restoreVersion(int entry, int number);
  std::vector<HistoryVersion> versionsOf(int entry) const;

 private:
  struct Entry {
    std::unique_ptr<BankDatBase> data;
    int users = 0;
  };

  int findShared(DataKind kind, int bankIndex, const std::string& path) const;
  int takeEntry(std::unique_ptr<BankDatBase> data);
  int openFile(DataKind kind, const std::string& path, juce::String* unreadable);
  int openUnit(DataKind kind, int bank);
  BankDatBase* dataAt(int entry) const;
  bool refuse(const juce::String& message) const;
  // Changes a bank file (changeBankFile), reporting what went wrong; true
  // when it was written.
  bool changeFile(BankDatBase& data, const BankFileChange& change) const;
  bool isFilled(const BankDatBase& data, DataKind kind, int slot) const;
  bool copyFileToFile(BankDatBase& target, int position, const SlotSelection& selection, BankDatBase& source,
                      DataKind kind);
  void rereadMultiBank(BankDatBase& data);
  // The bank file of an entry that may be restored, or empty after saying why not.
  std::string restorablePath(int entry) const;
  // Re-reads a restored file into its entry and tells the listeners.
  bool restored(int entry, const RestoreResult& result);

  UnitRequests* requests_;
  StatusLine statusLine_;
  StatusLine fileProblem_;
  FactoryDigests factoryDigests_;
  std::array<Entry, kEntryCount> entries_;
  std::unique_ptr<CorvaDat> singleClipboard_;
  std::unique_ptr<MultiCorvaDat> multiClipboard_;
  bool isFactoryData_ = false;
  NewestFirstList<Listener> listeners_;
};

}  // namespace corvantide
