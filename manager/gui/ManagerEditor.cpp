// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/ManagerEditor.h"

#include "ManagerPictures.h"
#include "files/PathNames.h"
#include "manager/connection/FirmwareVersion.h"
#include "manager/connection/JuceMidiPorts.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "manager/data/BankFileChange.h"
#include "manager/data/ChangeDescriptions.h"
#include "manager/engine/BackupImage.h"
#include "manager/gui/WindowPlacement.h"
#include "manager/gui/files/BankImport.h"
#include "manager/gui/files/FileDialogs.h"
#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/SharedFont.h"

namespace corvantide {
namespace {

using namespace ManagerColours;

// Where the components sit in the design space.
const juce::Rectangle<int> kLogoBounds{30, 15, 123, 69};
const juce::Rectangle<int> kSizeChoiceBounds{158, 34, 80, 30};
const juce::Rectangle<int> kConnectionPanelBounds{826, 14, 148, 70};
const juce::Rectangle<int> kModeSwitchBounds{1148, 14, 62, 70};
const juce::Rectangle<int> kVersionBounds{1319, 14, 90, 70};
// The two browsers are 672 wide with a 12-pixel gap, from x 714 to 726. Both end at y 800, and the
// status line starts at 820.
const juce::Rectangle<int> kLeftBrowserBounds{42, 124, 672, 676};
const juce::Rectangle<int> kRightBrowserBounds{726, 124, 672, 676};
// The find box is 28 + 22 × 14 = 336 tall, from y 99 to 435, so it covers the tops of the
// browsers, which start at y 124.
const juce::Rectangle<int> kStatusLineBounds{50, 820, 1342, 28};
// Over the top of both browsers while it is open.
const juce::Rectangle<int> kFindBoxBounds{42, 99, 1356,
                                          FindBox::kFieldHeight + FindBox::kRowHeight* FindBox::kMaxRows};
// The band behind the tool bar, and the lines between its groups.
constexpr int kToolBandHeight = 98;
// These are the x positions of the 1-pixel lines that paint() draws from y 26 to 72.
constexpr int kGroupLines[] = {250, 502, 810, 992, 1136, 1228, 1314};
// A size choice moves the window here.
constexpr int kWindowX = 100;
// applySize puts the top-level window at (100, 100) before WindowPlacement moves it into the
// usable area.
constexpr int kWindowY = 100;
// The output port's word that makes a unit a Grande for the mode rules.
constexpr const char* kGrandeWord = "GRANDE";

bool hasBankFile(const juce::File& folder, const char* pattern) {
  // Only files directly in the folder that match the wildcard are counted; subfolders are not
  // searched.
  return folder.getNumberOfChildFiles(juce::File::findFiles, pattern) > 0;
}

}  // namespace

// Members are built in declaration order. pictures_, settings_, logo_ and statusLine_ read setup_
// after the setup has been moved into it, so setup_ must be declared before them.
ManagerEditor::ManagerEditor(juce::AudioProcessor& processor, ManagerWindowSetup setup)
    : juce::AudioProcessorEditor(processor),
      setup_(std::move(setup)),
      pictures_(ManagerPictures::getNamedResource),
      settings_(setup_.folders),
      logo_(setup_.openUrl),
      statusLine_(setup_.statusClock) {
  // Step 2: the shared font, the folders, the settings.
  SharedFont::regular();
  SharedFont::semibold();
  // The folders must exist before createDemoBanks writes into the bank root.
  setup_.folders.createFolders();
  // Step 3.
  createDemoBanks();
  // Steps 4 and 5: the size decides the icon set the components start with.
  setSize(kDesignWidth * 4 / 5, kDesignHeight * 4 / 5);
  for (int i = 0; i < ScaleChoice::kEntries; ++i)
    sizeChoice_.addItem(ScaleChoice::textOf(i), ScaleChoice::idOf(i));
  // A saved choice that is not a valid entry falls through to an automatic size, and that size is
  // not saved, because applySize below passes false.
  int index = settings_.values().scaleChoice;
  if (!ScaleChoice::isEntry(index)) {
    // The entry the display's size suggests, made smaller while the window
    // with its title bar would not fit.
    const auto area = setup_.usableArea ? setup_.usableArea() : std::nullopt;
    // Without a usable area, the automatic choice is made for the design size itself, and nothing
    // is made smaller.
    index = ScaleChoice::indexOf(area ? ScaleChoice::automaticId(area->getWidth(), area->getHeight())
                                      : ScaleChoice::automaticId(kDesignWidth, kDesignHeight));
    if (area) index = WindowPlacement::largestFittingEntry(index, *area, setup_.windowFrame);
  }
  // buildComponents must come first: applySize selects the size choice's entry and sets the icon
  // size on toolBar_, connectionPanel_ and modeSwitch_.
  buildComponents();
  applySize(index, false);
  buildBrowsers();
  // Step 6: the connection object now (status texts go through it), its
  // ports after the first frame.
  connection_ =
      std::make_unique<ManagerConnection>(statusText(), static_cast<ManagerConnection::Listener*>(this));
  // Step 7.
  registerCommands();
  // The whole window is painted by paint(): nothing behind it is cleared.
  setOpaque(true);
  // If no paint comes, the first tick of this timer still opens the connection through
  // timerCallback. A first paint restarts the timer with kConnectAfterPaintMs.
  startTimer(kConnectUnpaintedMs);
  // Files given on the command line open once the window is up.
  if (!setup_.openFiles.empty())
    juce::MessageManager::callAsync([self = juce::Component::SafePointer<ManagerEditor>(this)] {
      if (self != nullptr) self->openFiles(self->setup_.openFiles);
    });
}

// The focus listener and the timer go first, so no callback reaches a half-destroyed editor.
ManagerEditor::~ManagerEditor() {
  juce::Desktop::getInstance().removeFocusChangeListener(this);
  stopTimer();
  tooltips_.reset();
  // The transfer state drops its view before ownDialogs_, which owns that view, is destroyed
  // below.
  connection_->engine().transferState().setView(nullptr);
  backup_.reset();
  // The MIDI device first: both ports closed, the watchdog stopped.
  connection_.reset();
  // browserCommands_ holds both browsers, so it goes before them.
  browserCommands_.reset();
  leftBrowser_.reset();
  rightBrowser_.reset();
  findWorker_.reset();
  copiesTip_.reset();
  // The singleton outlives the editor, but these callbacks capture `this`, so they are cleared.
  BankDatManager::getInstance().setStatusLine({});
  BankDatManager::getInstance().setFileProblemReport({});
  ownDialogs_.reset();
  // applySize changed the scale for the whole desktop, so it is put back to 1.
  juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
}

void ManagerEditor::createDemoBanks() {
  const juce::File& root = setup_.folders.bankRoot;
  // A demo file is made only when the root has no file of that extension, so an existing .corva or
  // .corvamulti bank keeps its demo from being written.
  if (!hasBankFile(root, "*.corva"))
    createEmptyBankFile(root.getChildFile("demo.corva").getFullPathName().toStdString(), nullptr,
                        newChange(changes::kNewBank));
  if (!hasBankFile(root, "*.corvamulti"))
    createEmptyBankFile(root.getChildFile("demo.corvamulti").getFullPathName().toStdString(), nullptr,
                        newChange(changes::kNewBank));
}

void ManagerEditor::buildComponents() {
  addAndMakeVisible(logo_);
  logo_.setBounds(kLogoBounds);
  // The size choice only shows its list, which the Size button opens; the
  // button lies over it.
  sizeChoice_.setBounds(kSizeChoiceBounds);
  // The box is invisible, ignores clicks and never takes focus. It is kept only for its popup,
  // which the Size tool button opens through showPopup().
  sizeChoice_.setAlpha(0.0f);
  sizeChoice_.setInterceptsMouseClicks(false, false);
  sizeChoice_.setWantsKeyboardFocus(false);
  // onChange fires only for a user's pick, since applySize selects without notification, so this
  // does not loop back into applySize.
  sizeChoice_.onChange = [this] { chooseSize(ScaleChoice::indexOf(sizeChoice_.getSelectedId())); };
  addAndMakeVisible(sizeChoice_);
  toolBar_ =
      std::make_unique<ManagerToolBar>(*this, pictures_, [this](ToolButton b) { toolButtonPressed(b); });

  connectionPanel_.setBounds(kConnectionPanelBounds);
  connectionPanel_.onClick = [this] { openDeviceDialog(); };
  addAndMakeVisible(connectionPanel_);
  modeSwitch_.setBounds(kModeSwitchBounds);
  modeSwitch_.onModeChosen = [this](bool multi) { modeChosen(multi); };
  // The switch stays hidden until updateModeSelector shows it for kGrandeEdition.
  addChildComponent(modeSwitch_);
  versionDisplay_.setBounds(kVersionBounds);
  addAndMakeVisible(versionDisplay_);
  statusLine_.setBounds(kStatusLineBounds);
  addAndMakeVisible(statusLine_);
  // The 500 ms repaint is for the browsers' names; these parts repaint
  // themselves when they change and are copied from their last picture
  // otherwise, which keeps an idle window cheap.
  for (juce::Component* part : std::initializer_list<juce::Component*>{
           &logo_, &connectionPanel_, &modeSwitch_, &versionDisplay_, &statusLine_})
    part->setBufferedToImage(true);

  // When the setup supplies dialogs they are used as given. Otherwise ownDialogs_ owns a JUCE set,
  // and dialogs_ points to whichever is in use.
  if (setup_.dialogs == nullptr) {
    ownDialogs_ = std::make_unique<JuceManagerDialogs>(
        *this, alertLook_, [this] { connection_->engine().transferState().cancelPressed(); }, statusText());
    dialogs_ = ownDialogs_.get();
  } else {
    dialogs_ = setup_.dialogs;
  }
}

void ManagerEditor::showLastingProblem(const juce::String& text) {
  // The status line clears itself, so the message box is what keeps the problem on screen until
  // the user answers.
  statusLine_.showStatusMessage(text);
  if (dialogs_ != nullptr) dialogs_->showMessageBox(text);
}

StatusLine ManagerEditor::statusText() {
  // Every StatusLine returned here captures `this`, so anything holding one must drop it before
  // the editor is destroyed; the destructor clears the singleton's copies.
  return [this](const juce::String& text) { statusLine_.showStatusMessage(text); };
}

StatusLine ManagerEditor::lastingProblem() {
  return [this](const juce::String& text) { showLastingProblem(text); };
}

void ManagerEditor::buildBrowsers() {
  auto& banks = BankDatManager::getInstance();
  banks.setStatusLine(statusText());
  // A bank file that could not be changed stays on screen until the user
  // answers: the status line alone clears itself.
  banks.setFileProblemReport(lastingProblem());
  PatchBrowserServices services{banks, settings_};
  services.showStatusMessage = statusText();
  services.showProblem = lastingProblem();
  // connection_ is checked for null because a browser could ask before the constructor has created
  // it.
  services.isUnitConnected = [this] { return connection_ != nullptr && connection_->isConnected(); };
  services.requestBankList = [this] { connection().device().requestUnitInfo(); };
  services.callback = this;
  // The tip searches the same name index file and bank root as the find worker.
  copiesTip_ = std::make_unique<SlotCopiesTip>(
      banks, setup_.nameIndexFile,
      pathFromText(settings_.folders().bankRoot.getFullPathName().toStdString()));
  services.slotTooltip = [this](const juce::String& file, int slot) {
    return copiesTip_->tipFor(file.toStdString(), slot);
  };
  // Each selection change calls forget() on the tip.
  services.selectionChanged = [this] { copiesTip_->forget(); };
  leftBrowser_ = std::make_unique<PatchBrowser>(1, services);
  rightBrowser_ = std::make_unique<PatchBrowser>(0, services);
  browserCommands_ = std::make_unique<PatchBrowserCommands>(*leftBrowser_, *rightBrowser_, statusText());
  leftBrowser_->setBounds(kLeftBrowserBounds);
  rightBrowser_->setBounds(kRightBrowserBounds);
  addAndMakeVisible(*leftBrowser_);
  addAndMakeVisible(*rightBrowser_);
}

// Every use that goes through connection() opens the ports first. Direct uses of connection_ do
// not.
ManagerConnection& ManagerEditor::connection() {
  openConnection();
  return *connection_;
}

void ManagerEditor::openConnection() {
  // Runs once: the first call, whether from the timer or from connection(), opens the ports. Every
  // later call returns at once.
  if (connectionOpened_) return;
  connectionOpened_ = true;
  // From now on the timer looks for shown bank files changed on disk.
  startTimer(kWatchPeriodMs);
  const StatusLine status = statusText();
  // When the setup gave no ports, real MIDI ports are made and stored in setup_, so they live as
  // long as the editor.
  if (!setup_.ports) setup_.ports = std::make_shared<JuceMidiPorts>();
  connection_->open(*setup_.ports);
  if (!setup_.startMessage.empty())
    statusLine_.showStatusMessage(juce::String::fromUTF8(setup_.startMessage.c_str()));
  connection_->setProblemReport([this](const juce::String& text) { showLastingProblem(text); });
  auto& device = connection_->device();
  device.setRememberedDeviceName(settings_.values().midiDevice.toStdString());
  // Kept in memory; the next write of the settings file takes it along.
  device.setRememberedNameChanged([this](const std::string& name) {
    // Only the in-memory settings change here.
    settings_.values().midiDevice = juce::String::fromUTF8(name.c_str());
  });
  connection_->setIgnoreLossDuringTransfer(true);
  connection_->setReportBackupWriteFailures(true);
  connection_->engine().transferState().setView(&dialogs_->transferView());
  BankDatManager::getInstance().setUnitRequests(&connection_->requests());
  // GivenBackupFile stands in front of the backup dialogs, so a backup file named on the command
  // line replaces the file chooser once.
  givenBackup_ = std::make_unique<GivenBackupFile>(dialogs_->backupDialogs());
  backup_ = std::make_unique<BackupRestore>(
      connection_->engine(), BackupImage::instance(), *givenBackup_,
      BackupRestore::Environment{[this] { return connection_->device().isConnected(); }, status,
                                 setup_.folders.backup, [this] { connection_->finishBackupWrites(); },
                                 lastingProblem()});
  // With no port named in the setup, the connection picks one itself.
  if (setup_.port.empty()) {
    connection_->autoConnect();
    return;
  }
  // A port that is there but does not open has said so itself.
  const auto opened = connection_->connectTo(setup_.port);
  // NoInput and NoOutput mean no port has that name. Every other failure has already been reported
  // by connectTo.
  if (opened == ManagerConnection::Opened::NoInput || opened == ManagerConnection::Opened::NoOutput)
    statusLine_.showStatusMessage("No MIDI ports named " + juce::String::fromUTF8(setup_.port.c_str()) + ".");
}

void ManagerEditor::registerCommands() {
  // The children's enters and exits as well, for the tooltips.
  addMouseListener(this, true);
  commandManager_.registerAllCommandsForTarget(this);
  commandManager_.setFirstCommandTarget(this);
  // Key presses that reach the editor, including those its children pass up, are looked up in the
  // command manager's mappings.
  addKeyListener(commandManager_.getKeyMappings());
  setWantsKeyboardFocus(true);
  juce::Desktop::getInstance().addFocusChangeListener(this);
}

void ManagerEditor::showStatusMessage(const juce::String& text) {
  connection_->showStatusMessage(text);
}

int ManagerEditor::sizeIndex() const {
  return ScaleChoice::indexOf(sizeChoice_.getSelectedId());
}

void ManagerEditor::chooseSize(int index) {
  // Ids outside ScaleChoice's entries, such as a popup closed without a pick, are ignored.
  if (ScaleChoice::isEntry(index)) applySize(index, true);
}

void ManagerEditor::applySize(int index, bool remember) {
  const float scale = ScaleChoice::scaleOf(index);
  // The design size stays fixed and the global scale makes it larger or smaller.
  juce::Desktop::getInstance().setGlobalScaleFactor(scale);
  setSize(kDesignWidth, kDesignHeight);
  // The window is moved only when the editor sits inside another top-level component.
  if (auto* top = getTopLevelComponent(); top != this) {
    // At (100, 100), moved up and left as far as the usable area needs.
    const auto window = top->getBounds().withPosition(kWindowX, kWindowY);
    const auto area = setup_.usableArea ? setup_.usableArea() : std::nullopt;
    // The usable area is in physical pixels and is divided by the scale to match the window's
    // coordinates. For example, a 1920 by 1080 area at 1.25 becomes 1536 by 864.
    top->setTopLeftPosition(
        area ? WindowPlacement::placeWithin(window, (area->toFloat() / scale).toNearestInt())
             : window.getPosition());
  }
  // No notification is sent, so onChange does not run and call applySize again.
  sizeChoice_.setSelectedId(ScaleChoice::idOf(index), juce::dontSendNotification);
  const bool large = ScaleChoice::usesLargeIcons(index);
  toolBar_->setLargeIcons(large);
  connectionPanel_.setLargeIcons(large);
  modeSwitch_.setLargeIcons(large);
  // `remember` is false at start-up, so an automatic size is not saved as the user's choice.
  if (remember) {
    settings_.values().scaleChoice = index;
    writeSettings();
  }
}

void ManagerEditor::writeSettings() {
  // A failed write is reported only on the status line; the values stay in memory.
  if (!settings_.write()) statusLine_.showStatusMessage("The settings could not be saved.");
}

void ManagerEditor::toolButtonPressed(ToolButton button) {
  switch (button) {
    // Size only opens the popup; the size is applied later by onChange.
    case ToolButton::Size:
      sizeChoice_.showPopup();
      break;
    case ToolButton::Backup:
      backUp(false);
      break;
    case ToolButton::Restore:
      backUp(true);
      break;
    case ToolButton::Refresh:
      refresh();
      break;
    // The tool bar's New buttons give the mode explicitly and only relist the bank root. The New
    // Bank command uses the current mode and refreshes.
    case ToolButton::NewSingleBank:
      createBank(false, false);
      break;
    case ToolButton::NewMultiBank:
      createBank(true, false);
      break;
    // The remaining buttons share runAction with the keyboard commands.
    case ToolButton::Import:
      runAction(ManagerAction::Import);
      break;
    case ToolButton::Rename:
      runAction(ManagerAction::Rename);
      break;
    case ToolButton::Cut:
      runAction(ManagerAction::Cut);
      break;
    case ToolButton::Copy:
      runAction(ManagerAction::Copy);
      break;
    case ToolButton::Paste:
      runAction(ManagerAction::Paste);
      break;
    case ToolButton::Delete:
      runAction(ManagerAction::Delete);
      break;
  }
}

void ManagerEditor::createBank(bool multi, bool thenRefresh) {
  createBankWithDialog(
      multi, setup_.folders.user, statusText(),
      [self = juce::Component::SafePointer<ManagerEditor>(this), thenRefresh](const juce::File& file) {
        if (self == nullptr || file == juce::File()) return;
        if (thenRefresh) {
          self->refresh();
        } else {
          self->leftBrowser_->listBankRoot();
          self->rightBrowser_->listBankRoot();
        }
      },
      this);
}

void ManagerEditor::importBanks() {
  importWithDialog(
      settings_, statusText(), lastingProblem(),
      [self = juce::Component::SafePointer<ManagerEditor>(this)](int copied) {
        // Nothing is relisted when no file was copied.
        if (self == nullptr || copied == 0) return;
        self->leftBrowser_->listBankRoot();
        self->rightBrowser_->listBankRoot();
      },
      this);
}

void ManagerEditor::GivenBackupFile::chooseExistingBackup(const BackupFileChoice& choice, PathChosen chosen) {
  // The given path is used once: exchange() empties it, so the next restore asks with the dialog
  // again.
  if (given.empty()) return inner_.chooseExistingBackup(choice, std::move(chosen));
  chosen(std::exchange(given, {}));
}

void ManagerEditor::openFiles(const std::vector<std::string>& files) {
  const auto& root = settings_.folders().bankRoot;
  for (const auto& path : files) {
    // Relative paths are resolved against the current working directory.
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(path));
    const auto name = pathFromText(file.getFullPathName().toStdString());
    if (!file.existsAsFile()) {
      showStatusMessage("No such file: " + file.getFullPathName());
    } else if (hasFileExtension(name, ".corvabackup") || hasFileExtension(name, ".corvagrdbackup")) {
      givenBackup_->given = file.getFullPathName().toStdString();
      backUp(true);
    } else if (!isImportableBank(file)) {
      showStatusMessage("Not a bank or backup file: " + file.getFullPathName());
    } else if (file.isAChildOf(root)) {
      showFound({file.getFullPathName().toStdString(), -1, {}});
    } else {
      const BackupWarning question{"Import", "Import " + file.getFileName() + " into the Packs folder?",
                                   "YES", "NO"};
      dialogs_->backupDialogs().confirm(question, [self = juce::Component::SafePointer<ManagerEditor>(this),
                                                   file](bool yes) {
        if (self == nullptr || !yes) return;
        // A count of 0 means nothing was copied, so there is nothing to show.
        if (corvantide::importBanks(juce::Array<juce::File>{file}, self->settings_, self->statusText(),
                                    self->lastingProblem()) == 0)
          return;
        // After the import, the right browser is relisted and the copy in Packs is shown by name
        // in the left one.
        self->rightBrowser_->listBankRoot();
        self->showFound(
            {self->settings_.folders().packs.getChildFile(file.getFileName()).getFullPathName().toStdString(),
             -1,
             {}});
      });
    }
  }
}

void ManagerEditor::backUp(bool restore) {
  // connection() opens the ports if they are not open yet.
  const int edition = connection().unitInfo().edition;
  if (restore)
    backup_->restoreUnit(edition);
  else
    backup_->backupUnit(edition);
}

void ManagerEditor::refresh() {
  // Both browsers are emptied before reconnecting, so nothing from the old unit stays on screen.
  leftBrowser_->clear();
  rightBrowser_->clear();
  auto& device = connection().device();
  connection_->autoConnect();
  if (device.isConnected()) {
    device.requestUnitInfo();
  } else {
    device.plainDisconnect();
    showDisconnected();
  }
  // Both browsers read their data again, in single mode without a Grande.
  if (device.outputName().find(kGrandeWord) == std::string::npos)
    applyMode(false);
  else
    rereadBrowsers();
  versionDisplay_.repaint();
  connectionPanel_.repaint();
}

void ManagerEditor::modeChosen(bool multi) {
  // Multi is refused only for a connected unit that is not a Grande. With no unit connected, multi
  // is allowed.
  if (multi && connection_->isConnected() && !connection_->isGrande()) {
    dialogs_->showMessageBox(kMultiRefusedText);
    // Browsers showing the unit are switched to the computer before the mode drops back to single.
    toComputerSide();
    multi = false;
  }
  applyMode(multi);
}

void ManagerEditor::applyMode(bool multi) {
  modeSwitch_.setMulti(multi);
  leftBrowser_->setMultiMode(multi);
  rightBrowser_->setMultiMode(multi);
}

void ManagerEditor::rereadBrowsers() {
  // Setting each browser's current source again makes it read its data afresh.
  leftBrowser_->setSource(leftBrowser_->source());
  rightBrowser_->setSource(rightBrowser_->source());
}

void ManagerEditor::toComputerSide() {
  for (auto* browser : {leftBrowser_.get(), rightBrowser_.get()})
    if (browser->showsUnit()) browser->setSource(kComputerSource);
}

void ManagerEditor::openDeviceDialog() {
  connection().selectDevice(dialogs_->deviceChooser(),
                            [this](bool connected) { onConnectionChanged(connected); });
}

void ManagerEditor::onConnectionChanged(bool) {
  // The argument is ignored; the decision rests on the output port's name, as it does in
  // refresh().
  const bool grandePort = connection().device().outputName().find(kGrandeWord) != std::string::npos;
  if (!grandePort && connection_->isConnected()) toComputerSide();
  if (!grandePort)
    applyMode(false);
  else
    rereadBrowsers();
}

void ManagerEditor::setEdition(int edition) {
  edition_ = edition;
  connectionPanel_.setEdition(edition);
  updateModeSelector();
}

void ManagerEditor::showDisconnected() {
  // Clearing the flag keeps a later unit information from switching the right browser to the unit.
  unitSideWaiting_ = false;
  // kNoEdition hides the mode switch through updateModeSelector.
  setEdition(kNoEdition);
  connectionPanel_.setConnected(false);
  toComputerSide();
  if (modeSwitch_.isMulti()) applyMode(false);
  versionDisplay_.setFirmwareVersion({});
  repaint();
}

void ManagerEditor::unitConnected() {
  connectionPanel_.setConnected(true);
  // The switch waits for complete unit information (see unitInfoChanged), and happens only if the
  // right browser was not already showing the unit.
  unitSideWaiting_ = !rightBrowser_->showsUnit();
}

void ManagerEditor::unitInfoChanged(const UnitInfo& info) {
  // Hardware information can come before the rest. The edition and firmware are shown at once,
  // while the right browser waits until info.complete().
  if (info.haveHardwareInfo) {
    setEdition(info.edition);
    versionDisplay_.setFirmwareVersion(formatFirmwareVersion(info.firmwareVersion, info.edition));
  }
  if (info.complete() && unitSideWaiting_) {
    unitSideWaiting_ = false;
    rightBrowser_->setSource(kUnitSource);
  }
}

void ManagerEditor::showCutAndDeleteButtons(bool) {
  // Cut and Delete work on bank files: they go while both browsers show the unit.
  const bool show =
      !leftBrowser_ || !rightBrowser_ || !leftBrowser_->showsUnit() || !rightBrowser_->showsUnit();
  toolBar_->button(ToolButton::Cut).setVisible(show);
  toolBar_->button(ToolButton::Delete).setVisible(show);
}

void ManagerEditor::updateModeSelector() {
  // Only kGrandeEdition shows the switch.
  modeSwitch_.setVisible(edition_ == kGrandeEdition);
}

void ManagerEditor::repaintPanels() {
  connectionPanel_.repaint();
  if (leftBrowser_) leftBrowser_->repaint();
  if (rightBrowser_) rightBrowser_->repaint();
}

void ManagerEditor::unitLost() {
  showDisconnected();
  // A restore under way when the unit goes is told that it has ended.
  if (backup_ != nullptr) backup_->restoreEnded();
}

void ManagerEditor::timerCallback() {
  // The first tick opens the connection, and the call does nothing after that. Later ticks reload
  // bank files changed on disk.
  openConnection();
  rereadChangedFiles();
  // A restore that ended without storing everything says what the unit holds.
  if (backup_ != nullptr && backup_->restoreRunning() && !isTransferring() && connection_->engine().idle())
    backup_->restoreEnded();
}

void ManagerEditor::mouseEnter(const juce::MouseEvent&) {
  // The tooltip window exists only while the pointer is over the window; mouseExit deletes it.
  if (tooltips_ == nullptr) tooltips_ = std::make_unique<juce::TooltipWindow>(this);
}

void ManagerEditor::mouseDown(const juce::MouseEvent& e) {
  // The click is reported through the mouse listener added in registerCommands, and
  // globalFocusChanged uses the browser recorded here.
  for (auto* browser : {leftBrowser_.get(), rightBrowser_.get()})
    if (browser != nullptr && (browser == e.originalComponent || browser->isParentOf(e.originalComponent)))
      lastClickedBrowser_ = browser;
}

void ManagerEditor::globalFocusChanged(juce::Component* focused) {
  // Acts only when the focus went to nothing, to the editor or to its top-level window. Focus that
  // went to a child is left where it is.
  if (focused != nullptr && focused != this && focused != getTopLevelComponent()) return;
  // Never takes the focus from another program, or from an open dialog.
  auto* peer = getPeer();
  if (!isShowing() || peer == nullptr || !peer->isFocused() || isCurrentlyBlockedByAnotherModalComponent())
    return;
  // With no browser clicked yet, the left browser's grid gets the focus.
  auto* browser = lastClickedBrowser_ != nullptr ? lastClickedBrowser_ : leftBrowser_.get();
  if (browser != nullptr) browser->grid().grabKeyboardFocus();
}

void ManagerEditor::mouseExit(const juce::MouseEvent&) {
  // From one part of the window to another is an exit and an enter: the
  // pointer has left once no part of the window has it after both.
  juce::MessageManager::callAsync([self = juce::Component::SafePointer<ManagerEditor>(this)] {
    if (self != nullptr && !self->isMouseOver(true)) self->tooltips_.reset();
  });
}

bool ManagerEditor::isTransferring() {
  // The transfer dialog is open while a transfer, backup or restore runs;
  // the unit's information asked at start-up is no transfer.
  return connection_ != nullptr && connection_->engine().transferState().dialogOpen();
}

void ManagerEditor::requestClose(std::function<void()> quit) {
  // Without a transfer, or without any dialogs to ask with, the window quits at once.
  if (!isTransferring() || dialogs_ == nullptr) {
    quit();
    return;
  }
  dialogs_->askYesNo(kCloseDuringTransferText,
                     [self = juce::Component::SafePointer<ManagerEditor>(this), quit](bool yes) {
                       if (!yes) return;
                       // If the editor is gone by the time the user answers, there is nothing left
                       // to cancel, so it quits directly.
                       if (self == nullptr) {
                         quit();
                         return;
                       }
                       self->connection_->engine().transferState().cancelPressed();
                       self->quitWhenCancelled(quit, 0);
                     });
}

void ManagerEditor::quitWhenCancelled(std::function<void()> quit, int waitedMs) {
  constexpr int kStepMs = 50;
  // Polls every 50 ms until nothing is transferring and the engine is idle. After kCancelWaitMs it
  // quits anyway; the n-th retry runs n × 50 ms after the cancel.
  if ((!isTransferring() && connection_->engine().idle()) || waitedMs >= kCancelWaitMs) {
    quit();
    return;
  }
  juce::Timer::callAfterDelay(kStepMs,
                              [self = juce::Component::SafePointer<ManagerEditor>(this), quit, waitedMs] {
                                if (self == nullptr)
                                  quit();
                                else
                                  self->quitWhenCancelled(quit, waitedMs + kStepMs);
                              });
}

void ManagerEditor::rereadChangedFiles() {
  auto& banks = BankDatManager::getInstance();
  std::vector<std::filesystem::path> shown;
  for (const auto& file : banks.shownFiles()) shown.push_back(pathFromText(file));
  // Files changed since the last watch() are reloaded before the watch list is replaced with the
  // files shown now.
  for (const auto& file : fileWatcher_->changed()) banks.reloadFile(textOf(file));
  fileWatcher_->watch(shown);
}

void ManagerEditor::getAllCommands(juce::Array<juce::CommandID>& commands) {
  // All 14 ids are registered, including those with no action, so their keys are taken but do
  // nothing; perform() returns false for them.
  for (const auto& command : kManagerCommands) commands.add(command.id);
}

void ManagerEditor::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  if (const auto* command = findManagerCommand(id)) describeCommand(*command, info);
}

bool ManagerEditor::perform(const InvocationInfo& info) {
  const auto* command = findManagerCommand(info.commandID);
  if (command == nullptr || command->action == ManagerAction::None) return false;
  runAction(command->action);
  return true;
}

void ManagerEditor::runAction(ManagerAction action) {
  switch (action) {
    case ManagerAction::Refresh:
      refresh();
      break;
    case ManagerAction::Copy:
      browserCommands_->copy();
      break;
    case ManagerAction::Paste:
      browserCommands_->paste();
      break;
    case ManagerAction::Rename:
      browserCommands_->rename();
      break;
    case ManagerAction::Cut:
      browserCommands_->cut();
      break;
    case ManagerAction::Delete:
      browserCommands_->deleteSelected();
      break;
    case ManagerAction::NewBank:
      // The command uses the current mode and refreshes everything afterwards, unlike the tool
      // bar's New buttons.
      createBank(modeSwitch_.isMulti(), true);
      break;
    case ManagerAction::Import:
      importBanks();
      break;
    case ManagerAction::Undo:
      // Undo and Redo act on the bank file of the browser that has the focus, which is the left
      // one when neither has it.
      BankDatManager::getInstance().undoChange(focusedBrowser().entry());
      break;
    case ManagerAction::Redo:
      BankDatManager::getInstance().redoChange(focusedBrowser().entry());
      break;
    case ManagerAction::Find:
      openFindBox();
      break;
    case ManagerAction::None:
      break;
  }
}

void ManagerEditor::openFindBox() {
  if (findBox_ == nullptr) {
    // The ask lambda uses findWorker_, which is set just below, before the box can be opened and
    // typed in.
    findBox_ = std::make_unique<FindBox>([this](const std::string& text) { return findWorker_->ask(text); },
                                         [this](const SlotRef& slot) { showFound(slot); });
    findBox_->setBounds(kFindBoxBounds);
    addChildComponent(*findBox_);
    findWorker_ = std::make_unique<FindWorker>(
        setup_.nameIndexFile, pathFromText(settings_.folders().bankRoot.getFullPathName().toStdString()),
        [box = juce::Component::SafePointer<FindBox>(findBox_.get())](FindWorker::Answer answer) {
          juce::MessageManager::callAsync([box, answer = std::move(answer)]() mutable {
            if (box != nullptr) box->showAnswer(answer.question, std::move(answer.slots));
          });
        });
  }
  // "=same" lists the copies of the slot selected where the user was.
  auto& browser = focusedBrowser();
  // Every open rescans the banks, so files changed since the last open are searched.
  findWorker_->rescan({browser.selector().currentPath().toStdString(), browser.selection().first(), {}});
  findBox_->open();
}

void ManagerEditor::showFound(const SlotRef& slot) {
  // The file's extension decides the mode. When it differs from the current mode, the mode is
  // asked for as if the user had switched it.
  const bool multi = hasFileExtension(pathFromText(slot.location), kMultiBankExtension);
  if (multi != modeSwitch_.isMulti()) modeChosen(multi);
  if (multi != modeSwitch_.isMulti()) return;  // refused, and said so
  leftBrowser_->showBankFile(juce::File(slot.location), slot.slot);
}

PatchBrowser& ManagerEditor::focusedBrowser() {
  // The right browser counts as focused if it or any child has the focus; otherwise the answer is
  // the left browser.
  return rightBrowser_->hasKeyboardFocus(true) ? *rightBrowser_ : *leftBrowser_;
}

void ManagerEditor::paint(juce::Graphics& g) {
  if (!painted_) {
    // Once this frame is on the screen: the connection, then the unit.
    painted_ = true;
    // Restarting the timer replaces the kConnectUnpaintedMs period, unless the connection has
    // already been opened.
    if (!connectionOpened_) startTimer(kConnectAfterPaintMs);
  }
  g.fillAll(juce::Colour(kWindow));
  g.setColour(juce::Colour(kToolBar));
  g.fillRect(0, 0, kDesignWidth, kToolBandHeight);
  g.setColour(juce::Colour(kOutline));
  g.fillRect(0, kToolBandHeight, kDesignWidth, 1);
  // Each group line is 1 pixel wide and 46 tall, starting at y 26.
  for (int x : kGroupLines) g.fillRect(x, 26, 1, 46);
}

}  // namespace corvantide
