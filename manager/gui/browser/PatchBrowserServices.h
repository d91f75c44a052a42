// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window gives each patch browser. Everything here lives
// longer than the browsers; every call is made on the message thread.
//
//   ManagerSettingsStore settings(ManagerFolders::forCurrentUser());
//   PatchBrowserServices services{BankDatManager::getInstance(), settings};
//   services.showStatusMessage = [this](auto& text) { statusLine.show(text); };
//   services.isUnitConnected = [this] { return connection.isConnected(); };
//   services.requestBankList = [this] { connection.device().requestUnitInfo(); };
//   services.callback = this;                      // a PatchBrowser_callback
//   PatchBrowser left(1, services), right(0, services);
//   PatchBrowserCommands commands(left, right, services.showStatusMessage);   // Cut, Copy, ...
#include <juce_core/juce_core.h>

#include <functional>

#include "manager/data/StatusLine.h"

namespace corvantide {

class BankDatManager;
class ManagerSettingsStore;
class PatchBrowser_callback;

struct PatchBrowserServices {
  BankDatManager& banks;
  ManagerSettingsStore& settings;
  StatusLine showStatusMessage{};
  // A problem that stays on screen until the user acts (a box); the status
  // line when empty.
  StatusLine showProblem{};
  // Whether the unit's ports are open; a browser switches to the unit only then.
  std::function<bool()> isUnitConnected{};
  // Asks the unit for its bank list; the answer reaches every browser through
  // the unit-information listeners (CorvaInfoWrapper).
  std::function<void()> requestBankList{};
  PatchBrowser_callback* callback = nullptr;
  // Told after the selection of either grid changed (optional).
  std::function<void()> selectionChanged{};
  // The tooltip of a selected slot of a shown bank file (optional).
  std::function<juce::String(const juce::String& bankFile, int slot)> slotTooltip{};
};

}  // namespace corvantide
