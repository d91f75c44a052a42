// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's main window, the plug-in processor's editor: the tool bar,
// the size choice, the connection panel, the mode selector, the version
// display, the two patch browsers and the status line, laid out in a design
// space of 1440 x 900 that JUCE's global scale factor scales. It owns the
// connection to the unit and routes the tool bar's buttons and the key
// commands to the editing operations, the transfer engine and the backup.
//
// Start-up, in this order: the looks; the shared font, the manager's folders
// and the settings file; a demo bank of each kind; the size; the tool bar
// and the rest; the commands and their keys. The connection and its
// automatic choice of ports follow 30 ms after the first frame was painted
// (or on the first call that needs them), so that the window shows at once.
// Nothing repaints on a timer: a grid repaints the cells whose names its
// bank changed. At the end the connection goes first (both ports closed, the
// watchdog stopped), then the components and the looks.
//
// Message thread only, except showStatusMessage.
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>

#include "files/FileWatcher.h"
#include "manager/connection/ManagerConnection.h"
#include "manager/data/ManagerSettings.h"
#include "manager/data/NameIndex.h"
#include "manager/data/SlotSearch.h"
#include "manager/engine/BackupRestore.h"
#include "manager/gui/AutoResetLabel.h"
#include "manager/gui/ConnectStatePanel.h"
#include "manager/gui/FindBox.h"
#include "manager/gui/FindWorker.h"
#include "manager/gui/LogoLink.h"
#include "manager/gui/ManagerCommands.h"
#include "manager/gui/ManagerDialogs.h"
#include "manager/gui/ManagerToolBar.h"
#include "manager/gui/ModeStateSwitch.h"
#include "manager/gui/ScaleChoice.h"
#include "manager/gui/SlotCopiesTip.h"
#include "manager/gui/VersionDisplay.h"
#include "manager/gui/browser/PatchBrowser.h"
#include "manager/gui/browser/PatchBrowserCommands.h"
#include "manager/gui/browser/PatchBrowser_callback.h"
#include "manager/gui/files/ManagerSettingsStore.h"
#include "manager/gui/looks/AlertLookAndFeel.h"
#include "manager/gui/looks/ManagerLookAndFeel.h"
#include "manager/gui/looks/VectorImage.h"

namespace corvantide {

// What the window takes from its surroundings. The program's defaults are
// the system's MIDI ports, the user's folders, the main display and JUCE's
// windows; tests give a simulated unit's ports, scratch folders, a fixed
// display and recording dialogs.
struct ManagerWindowSetup {
  // The ports the unit is chosen from, kept while the window lives; none:
  // the system's.
  std::shared_ptr<MidiPortProvider> ports;
  // The ports of this name are the unit's; empty: the remembered or
  // automatic choice.
  std::string port;
  // Said in the status line as the window opens (ports that could not be
  // prepared as the command line asked).
  std::string startMessage;
  ManagerFolders folders = ManagerFolders::forCurrentUser();
  // Files to open once the window is up (openFiles).
  std::vector<std::string> openFiles;
  // The name index the find box keeps (NameIndex.h).
  std::filesystem::path nameIndexFile = NameIndex::defaultFile();
  // The main display's usable area (without the task bar) in pixels at scale
  // 1, for the automatic size and the window's place; none when there is no
  // display.
  std::function<std::optional<juce::Rectangle<int>>()> usableArea;
  // What the window around the editor adds (a title bar, a border), in
  // design units: the automatic size keeps the whole window in the usable
  // area.
  juce::BorderSize<int> windowFrame;
  // None: JUCE's windows.
  ManagerDialogs* dialogs = nullptr;
  AutoResetLabel::Clock statusClock;
  LogoLink::OpenUrl openUrl;
};

class ManagerEditor final : public juce::AudioProcessorEditor,
                            public juce::ApplicationCommandTarget,
                            private PatchBrowser_callback,
                            private ManagerConnection::Listener,
                            private juce::FocusChangeListener,
                            private juce::Timer {
 public:
  static constexpr int kDesignWidth = ScaleChoice::kDesignWidth;
  static constexpr int kDesignHeight = ScaleChoice::kDesignHeight;
  // The connection opens this long after the first frame was painted; a
  // window that is never painted opens it after the longer wait.
  static constexpr int kConnectAfterPaintMs = 30;
  static constexpr int kConnectUnpaintedMs = 1000;
  // Shown bank files that another program changed show again this soon.
  static constexpr int kWatchPeriodMs = 500;
  static constexpr const char* kMultiRefusedText = "Connected unit does not support Multi patch.";
  static constexpr const char* kCloseDuringTransferText = "A transfer is in progress. Cancel it and quit?";
  // How long a cancelled transfer may take to end before the window quits
  // anyway.
  static constexpr int kCancelWaitMs = 10000;

  ManagerEditor(juce::AudioProcessor& processor, ManagerWindowSetup setup);
  ~ManagerEditor() override;

  // Any thread; the text is set on the message thread.
  void showStatusMessage(const juce::String& text);

  // The size choice's entry (0..9): the global scale, the design size, the
  // icon set, and the settings file.
  void chooseSize(int index);
  int sizeIndex() const;
  // Refresh: reconnect, ask the unit again, re-read both browsers.
  void refresh();
  // The mode selector asked for single or multi mode.
  void modeChosen(bool multi);
  // The connection panel was pressed: "Select MIDI Device", then
  // onConnectionChanged.
  void openDeviceDialog();
  void toolButtonPressed(ToolButton button);
  // The close box and the quit: while a transfer, backup or restore runs,
  // asks first; on yes, cancels it as its Cancel button does and calls
  // `quit` once the unit has left its silent mode. Otherwise quits at once.
  void requestClose(std::function<void()> quit);
  bool isTransferring();

  // Opens files as the desktop hands them over: a bank file in the patch
  // folder shows in the left browser, one elsewhere is offered for import,
  // a backup file opens the restore question for it.
  void openFiles(const std::vector<std::string>& files);

  // The unit's edition as the window knows it (kNoEdition when none).
  int edition() const { return edition_; }
  bool isMultiMode() const { return modeSwitch_.isMulti(); }
  // Opens the connection first when it is not open yet.
  ManagerConnection& connection();
  const ManagerSettings& settings() const { return settings_.values(); }
  // The browsers, computer side first (side flag 1) and unit side first
  // (side flag 0).
  PatchBrowser& leftBrowser() { return *leftBrowser_; }
  PatchBrowser& rightBrowser() { return *rightBrowser_; }
  ManagerToolBar& toolBar() { return *toolBar_; }
  ConnectStatePanel& connectionPanel() { return connectionPanel_; }
  ModeStateSwitch& modeSwitch() { return modeSwitch_; }
  VersionDisplay& versionDisplay() { return versionDisplay_; }
  AutoResetLabel& statusLine() { return statusLine_; }
  juce::ComboBox& sizeChoice() { return sizeChoice_; }
  juce::ApplicationCommandManager& commandManager() { return commandManager_; }

  void paint(juce::Graphics& g) override;
  // The tooltips (and the pointer polling that comes with them) only while
  // the pointer is over the window.
  void mouseEnter(const juce::MouseEvent& e) override;
  void mouseExit(const juce::MouseEvent& e) override;
  // Notes the browser a click went to, for the keys.
  void mouseDown(const juce::MouseEvent& e) override;
  bool showsTooltips() const { return tooltips_ != nullptr; }

  // The command target.
  juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
  bool perform(const InvocationInfo& info) override;

 private:
  void createDemoBanks();
  void applySize(int index, bool remember);
  void writeSettings();
  void buildComponents();
  void buildBrowsers();
  // The connection's ports, services and automatic choice: once.
  void openConnection();
  void registerCommands();
  void runAction(ManagerAction action);
  // The browser that has the keyboard focus; the left one when neither has.
  PatchBrowser& focusedBrowser();
  void openFindBox();
  // Shows a found bank file in the left browser with the slot selected.
  void showFound(const SlotRef& slot);
  void onConnectionChanged(bool connected);
  void setEdition(int edition);
  void showDisconnected();
  void backUp(bool restore);
  void createBank(bool multi, bool thenRefresh);
  void importBanks();
  // Both browsers into the mode, and the selector showing it.
  void applyMode(bool multi);
  // Both browsers read their source again.
  void rereadBrowsers();
  void toComputerSide();
  StatusLine statusText();
  // A bank file that could not be changed, or banks that were not imported:
  // the status line clears itself, so a box keeps it on screen until the
  // user answers.
  void showLastingProblem(const juce::String& text);
  StatusLine lastingProblem();

  // PatchBrowser_callback
  void showCutAndDeleteButtons(bool show) override;
  void updateModeSelector() override;
  void repaintPanels() override;

  // ManagerConnection::Listener
  void unitConnected() override;
  void unitInfoChanged(const UnitInfo& info) override;
  void unitLost() override;

  // The window's keys belong to a browser: focus that lands on the window
  // itself, or nowhere while the window has the system's focus (a closed
  // dialog's), passes on to the grid of the browser last clicked (the left
  // one before any click). A click that finds the window without the
  // system's focus cannot give it to the grid itself.
  void globalFocusChanged(juce::Component* focused) override;

  void timerCallback() override;
  void quitWhenCancelled(std::function<void()> quit, int waitedMs);
  // Shows what another program changed in the shown bank files.
  void rereadChangedFiles();

  ManagerWindowSetup setup_;
  // Step 1: the looks, first in and last out.
  ManagerLookAndFeel managerLook_;
  AlertLookAndFeel alertLook_;
  ScopedDefaultLook defaultLook_{managerLook_};
  VectorImageSet pictures_;
  // Step 2: the settings file is read here.
  ManagerSettingsStore settings_;

  std::unique_ptr<juce::TooltipWindow> tooltips_;
  LogoLink logo_;
  juce::ComboBox sizeChoice_;
  std::unique_ptr<ManagerToolBar> toolBar_;
  ConnectStatePanel connectionPanel_;
  ModeStateSwitch modeSwitch_;
  VersionDisplay versionDisplay_;
  std::unique_ptr<PatchBrowser> leftBrowser_;
  std::unique_ptr<PatchBrowser> rightBrowser_;
  PatchBrowser* lastClickedBrowser_ = nullptr;
  std::unique_ptr<PatchBrowserCommands> browserCommands_;
  // Made at the first Ctrl+F; the banks it searches are read again (through
  // the name index, by the worker) each time it opens.
  std::unique_ptr<FindBox> findBox_;
  std::unique_ptr<FindWorker> findWorker_;
  // "n other copies" for a selected slot, counted off the message thread.
  std::unique_ptr<SlotCopiesTip> copiesTip_;
  AutoResetLabel statusLine_;

  std::unique_ptr<ManagerDialogs> ownDialogs_;
  ManagerDialogs* dialogs_ = nullptr;
  std::unique_ptr<ManagerConnection> connection_;
  // The backup dialogs with the file given on the command line chosen at once.
  class GivenBackupFile : public BackupDialogs {
   public:
    explicit GivenBackupFile(BackupDialogs& inner) : inner_(inner) {}
    void chooseNewBackup(const BackupFileChoice& choice, PathChosen chosen) override {
      inner_.chooseNewBackup(choice, std::move(chosen));
    }
    void chooseExistingBackup(const BackupFileChoice& choice, PathChosen chosen) override;
    void confirm(const BackupWarning& warning, Confirmed confirmed) override {
      inner_.confirm(warning, std::move(confirmed));
    }
    std::string given;

   private:
    BackupDialogs& inner_;
  };
  std::unique_ptr<GivenBackupFile> givenBackup_;
  bool connectionOpened_ = false;
  bool painted_ = false;
  std::unique_ptr<BackupRestore> backup_;
  // The shown bank files, read again when another program changes them.
  std::unique_ptr<FileWatcher> fileWatcher_ = FileWatcher::create();
  int edition_ = kNoEdition;
  // The unit side browser turns to the unit once a new unit has told who it is.
  bool unitSideWaiting_ = false;

  juce::ApplicationCommandManager commandManager_;
};

}  // namespace corvantide
