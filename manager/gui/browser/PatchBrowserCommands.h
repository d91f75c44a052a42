// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command handlers Cut, Copy, Paste, Delete and Rename, which the main
// window's tool bar and keys call and which the browsers' own keys call too.
// Each works on the selections of both browsers, counted in slots, and
// shows its refusals in the status line.
#include "manager/data/StatusLine.h"

namespace corvantide {

class PatchBrowser;

class PatchBrowserCommands {
 public:
  // Registers itself with both browsers for their keys; it goes before them.
  PatchBrowserCommands(PatchBrowser& first, PatchBrowser& second, StatusLine showStatusMessage);
  ~PatchBrowserCommands();
  PatchBrowserCommands(const PatchBrowserCommands&) = delete;
  PatchBrowserCommands& operator=(const PatchBrowserCommands&) = delete;

  void cut();
  void copy();
  void paste();
  void deleteSelected();
  void rename();

 private:
  // The one browser with a selection; null (after the message) when both
  // or neither have one.
  PatchBrowser* onlySelected(const char* whenNeither);
  void show(const char* text) const;

  PatchBrowser& first_;
  PatchBrowser& second_;
  StatusLine showStatusMessage_;
};

}  // namespace corvantide
