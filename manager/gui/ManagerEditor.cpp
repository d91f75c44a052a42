// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/ManagerEditor.h"

#include "ManagerPictures.h"
#include "manager/connection/FirmwareVersion.h"
#include "manager/connection/JuceMidiPorts.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "manager/engine/BackupImage.h"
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
const juce::Rectangle<int> kLeftBrowserBounds{42, 124, 672, 676};
const juce::Rectangle<int> kRightBrowserBounds{726, 124, 672, 676};
const juce::Rectangle<int> kStatusLineBounds{50, 820, 1342, 28};
// The band behind the tool bar, and the lines between its groups.
constexpr int kToolBandHeight = 98;
constexpr int kGroupLines[] = {250, 502, 810, 992, 1136, 1228, 1314};
// A size choice moves the window here.
constexpr int kWindowX = 100;
constexpr int kWindowY = 100;
// The output port's word that makes a unit a Grande for the mode rules.
constexpr const char* kGrandeWord = "GRANDE";

bool hasBankFile(const juce::File& folder, const char* pattern) {
  return folder.getNumberOfChildFiles(juce::File::findFiles, pattern) > 0;
}

}  // namespace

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
  setup_.folders.createFolders();
  // Step 3.
  createDemoBanks();
  // Steps 4 and 5: the size decides the icon set the components start with.
  setSize(kDesignWidth * 4 / 5, kDesignHeight * 4 / 5);
  for (int i = 0; i < ScaleChoice::kEntries; ++i)
    sizeChoice_.addItem(ScaleChoice::textOf(i), ScaleChoice::idOf(i));
  int index = settings_.values().scaleChoice;
  if (!ScaleChoice::isEntry(index)) {
    const auto area = setup_.usableArea ? setup_.usableArea() : std::nullopt;
    index = ScaleChoice::indexOf(area ? ScaleChoice::automaticId(area->getWidth(), area->getHeight())
                                      : ScaleChoice::automaticId(kDesignWidth, kDesignHeight));
  }
  buildComponents();
  applySize(index, false);
  buildBrowsers();
  // Step 6.
  connect();
  // Step 7.
  registerCommands();
  startTimer(kRepaintPeriodMs);
}

ManagerEditor::~ManagerEditor() {
  stopTimer();
  connection_->engine().transferState().setView(nullptr);
  backup_.reset();
  // The MIDI device first: both ports closed, the watchdog stopped.
  connection_.reset();
  browserCommands_.reset();
  leftBrowser_.reset();
  rightBrowser_.reset();
  BankDatManager::getInstance().setStatusLine({});
  ownDialogs_.reset();
  juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
}

void ManagerEditor::createDemoBanks() {
  const juce::File& root = setup_.folders.bankRoot;
  if (!hasBankFile(root, "*.corva"))
    createEmptyBankFile(root.getChildFile("demo.corva").getFullPathName().toStdString());
  if (!hasBankFile(root, "*.corvamulti"))
    createEmptyBankFile(root.getChildFile("demo.corvamulti").getFullPathName().toStdString());
}

void ManagerEditor::buildComponents() {
  addAndMakeVisible(logo_);
  logo_.setBounds(kLogoBounds);
  // The size choice only shows its list, which the Size button opens; the
  // button lies over it.
  sizeChoice_.setBounds(kSizeChoiceBounds);
  sizeChoice_.setAlpha(0.0f);
  sizeChoice_.setInterceptsMouseClicks(false, false);
  sizeChoice_.setWantsKeyboardFocus(false);
  sizeChoice_.onChange = [this] { chooseSize(ScaleChoice::indexOf(sizeChoice_.getSelectedId())); };
  addAndMakeVisible(sizeChoice_);
  toolBar_ =
      std::make_unique<ManagerToolBar>(*this, pictures_, [this](ToolButton b) { toolButtonPressed(b); });

  connectionPanel_.setBounds(kConnectionPanelBounds);
  connectionPanel_.onClick = [this] { openDeviceDialog(); };
  addAndMakeVisible(connectionPanel_);
  modeSwitch_.setBounds(kModeSwitchBounds);
  modeSwitch_.onModeChosen = [this](bool multi) { modeChosen(multi); };
  addChildComponent(modeSwitch_);
  versionComponent.setBounds(kVersionBounds);
  addAndMakeVisible(versionComponent);
  statusLine_.setBounds(kStatusLineBounds);
  addAndMakeVisible(statusLine_);
  // The 500 ms repaint is for the browsers' names; these parts repaint
  // themselves when they change and are copied from their last picture
  // otherwise, which keeps an idle window cheap.
  for (juce::Component* part : std::initializer_list<juce::Component*>{
           &logo_, &connectionPanel_, &modeSwitch_, &versionComponent, &statusLine_})
    part->setBufferedToImage(true);

  if (setup_.dialogs == nullptr) {
    ownDialogs_ = std::make_unique<JuceManagerDialogs>(
        *this, alertLook_, [this] { connection_->engine().transferState().cancelPressed(); }, statusText());
    dialogs_ = ownDialogs_.get();
  } else {
    dialogs_ = setup_.dialogs;
  }
}

StatusLine ManagerEditor::statusText() {
  return [this](const juce::String& text) { statusLine_.showStatusMessage(text); };
}

void ManagerEditor::buildBrowsers() {
  auto& banks = BankDatManager::getInstance();
  banks.setStatusLine(statusText());
  PatchBrowserServices services{banks, settings_};
  services.showStatusMessage = statusText();
  services.isUnitConnected = [this] { return connection_ != nullptr && connection_->isConnected(); };
  services.requestBankList = [this] { connection_->device().requestUnitInfo(); };
  services.callback = this;
  leftBrowser_ = std::make_unique<PatchBrowser>(1, services);
  rightBrowser_ = std::make_unique<PatchBrowser>(0, services);
  browserCommands_ = std::make_unique<PatchBrowserCommands>(*leftBrowser_, *rightBrowser_, statusText());
  leftBrowser_->setBounds(kLeftBrowserBounds);
  rightBrowser_->setBounds(kRightBrowserBounds);
  addAndMakeVisible(*leftBrowser_);
  addAndMakeVisible(*rightBrowser_);
}

void ManagerEditor::connect() {
  const StatusLine status = statusText();
  auto* listener = static_cast<ManagerConnection::Listener*>(this);
  connection_ = std::make_unique<ManagerConnection>(status, listener);
  if (!setup_.ports) setup_.ports = std::make_shared<JuceMidiPorts>();
  connection_->open(*setup_.ports);
  if (!setup_.startMessage.empty())
    statusLine_.showStatusMessage(juce::String::fromUTF8(setup_.startMessage.c_str()));
  auto& device = connection_->device();
  device.setRememberedDeviceName(settings_.values().midiDevice.toStdString());
  // Kept in memory; the next write of the settings file takes it along.
  device.setRememberedNameChanged([this](const std::string& name) {
    settings_.values().midiDevice = juce::String::fromUTF8(name.c_str());
  });
  connection_->setIgnoreLossDuringTransfer(true);
  connection_->setReportBackupWriteFailures(true);
  connection_->engine().transferState().setView(&dialogs_->transferView());
  BankDatManager::getInstance().setUnitRequests(&connection_->requests());
  backup_ = std::make_unique<BackupRestore>(
      connection_->engine(), BackupImage::instance(), dialogs_->backupDialogs(),
      BackupRestore::Environment{[this] { return connection_->device().isConnected(); }, status,
                                 setup_.folders.backup, [this] { connection_->finishBackupWrites(); }});
  if (setup_.port.empty()) {
    connection_->autoConnect();
    return;
  }
  // A port that is there but does not open has said so itself.
  const auto opened = connection_->connectTo(setup_.port);
  if (opened == ManagerConnection::Opened::NoInput || opened == ManagerConnection::Opened::NoOutput)
    statusLine_.showStatusMessage("No MIDI ports named " + juce::String::fromUTF8(setup_.port.c_str()) + ".");
}

void ManagerEditor::registerCommands() {
  commandManager_.registerAllCommandsForTarget(this);
  commandManager_.setFirstCommandTarget(this);
  addKeyListener(commandManager_.getKeyMappings());
  setWantsKeyboardFocus(true);
}

void ManagerEditor::showStatusMessage(const juce::String& text) {
  connection_->showStatusMessage(text);
}

int ManagerEditor::sizeIndex() const {
  return ScaleChoice::indexOf(sizeChoice_.getSelectedId());
}

void ManagerEditor::chooseSize(int index) {
  if (ScaleChoice::isEntry(index)) applySize(index, true);
}

void ManagerEditor::applySize(int index, bool remember) {
  juce::Desktop::getInstance().setGlobalScaleFactor(ScaleChoice::scaleOf(index));
  setSize(kDesignWidth, kDesignHeight);
  if (auto* top = getTopLevelComponent(); top != this) top->setTopLeftPosition(kWindowX, kWindowY);
  sizeChoice_.setSelectedId(ScaleChoice::idOf(index), juce::dontSendNotification);
  const bool large = ScaleChoice::usesLargeIcons(index);
  toolBar_->setLargeIcons(large);
  connectionPanel_.setLargeIcons(large);
  modeSwitch_.setLargeIcons(large);
  if (remember) {
    settings_.values().scaleChoice = index;
    writeSettings();
  }
}

void ManagerEditor::writeSettings() {
  if (!settings_.write()) statusLine_.showStatusMessage("The settings could not be saved.");
}

void ManagerEditor::toolButtonPressed(ToolButton button) {
  switch (button) {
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
    case ToolButton::NewSingleBank:
      createBank(false, false);
      break;
    case ToolButton::NewMultiBank:
      createBank(true, false);
      break;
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
      settings_, statusText(),
      [self = juce::Component::SafePointer<ManagerEditor>(this)](int copied) {
        if (self == nullptr || copied == 0) return;
        self->leftBrowser_->listBankRoot();
        self->rightBrowser_->listBankRoot();
      },
      this);
}

void ManagerEditor::backUp(bool restore) {
  const int edition = connection_->unitInfo().edition;
  if (restore)
    backup_->restoreUnit(edition);
  else
    backup_->backupUnit(edition);
}

void ManagerEditor::refresh() {
  leftBrowser_->clear();
  rightBrowser_->clear();
  auto& device = connection_->device();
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
  versionComponent.repaint();
  connectionPanel_.repaint();
}

void ManagerEditor::modeChosen(bool multi) {
  if (multi && connection_->isConnected() && !connection_->isGrande()) {
    dialogs_->showMessageBox(kMultiRefusedText);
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
  leftBrowser_->setSource(leftBrowser_->source());
  rightBrowser_->setSource(rightBrowser_->source());
}

void ManagerEditor::toComputerSide() {
  for (auto* browser : {leftBrowser_.get(), rightBrowser_.get()})
    if (browser->showsUnit()) browser->setSource(kComputerSource);
}

void ManagerEditor::openDeviceDialog() {
  connection_->selectDevice(dialogs_->deviceChooser(),
                            [this](bool connected) { onConnectionChanged(connected); });
}

void ManagerEditor::onConnectionChanged(bool) {
  const bool grandePort = connection_->device().outputName().find(kGrandeWord) != std::string::npos;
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
  unitSideWaiting_ = false;
  setEdition(kNoEdition);
  connectionPanel_.setConnected(false);
  toComputerSide();
  if (modeSwitch_.isMulti()) applyMode(false);
  versionComponent.setFirmwareVersion({});
  repaint();
}

void ManagerEditor::unitConnected() {
  connectionPanel_.setConnected(true);
  unitSideWaiting_ = !rightBrowser_->showsUnit();
}

void ManagerEditor::unitInfoChanged(const UnitInfo& info) {
  if (info.haveHardwareInfo) {
    setEdition(info.edition);
    versionComponent.setFirmwareVersion(formatFirmwareVersion(info.firmwareVersion, info.edition));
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
  modeSwitch_.setVisible(edition_ == kGrandeEdition);
}

void ManagerEditor::repaintPanels() {
  connectionPanel_.repaint();
  if (leftBrowser_) leftBrowser_->repaint();
  if (rightBrowser_) rightBrowser_->repaint();
}

void ManagerEditor::unitLost() {
  showDisconnected();
}

void ManagerEditor::timerCallback() {
  // Names the transfer engine changed show up; not while a drag is going on.
  if (!juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()) repaint();
}

void ManagerEditor::getAllCommands(juce::Array<juce::CommandID>& commands) {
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
      createBank(modeSwitch_.isMulti(), true);
      break;
    case ManagerAction::Import:
      importBanks();
      break;
    case ManagerAction::None:
      break;
  }
}

void ManagerEditor::paint(juce::Graphics& g) {
  g.fillAll(juce::Colour(kWindow));
  g.setColour(juce::Colour(kToolBar));
  g.fillRect(0, 0, kDesignWidth, kToolBandHeight);
  g.setColour(juce::Colour(kOutline));
  g.fillRect(0, kToolBandHeight, kDesignWidth, 1);
  for (int x : kGroupLines) g.fillRect(x, 26, 1, 46);
}

}  // namespace corvantide
