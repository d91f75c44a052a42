/*
 * Builds and runs the manager's main window. The constructor reads the settings, seeds demo banks,
 * places every component at fixed design-space bounds, opens the MIDI connection and registers the
 * keyboard commands. The window's size is a JUCE global scale factor over the fixed 1440 x 900
 * layout; only a size the user picks is written back to the settings file. The ManagerConnection
 * owns the device and the transfer engine, and the dialogs, BankDatManager and BackupRestore are
 * all wired to it. As its listener, the window keeps the connection panel, the edition, the mode
 * switch and the version display in step with connects, unit info and losses.
 */
#include "manager/gui/CorvantideManagerGui.h"

#include "ManagerPictures.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/SharedFont.h"
#include "manager/link/BackupImage.h"
#include "manager/link/FirmwareVersion.h"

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
// x positions of the separators that paint draws in the tool band, each 46 px high from y 26.
constexpr int kGroupLines[] = {250, 502, 810, 992, 1136, 1228, 1314};
// A size choice moves the window here.
constexpr int kWindowX = 100;
constexpr int kWindowY = 100;
// The output port's word that makes a unit a Grande for the mode rules.
constexpr const char* kGrandeWord = "GRANDE";

// Counts only files, not folders, that match the wildcard directly in the folder; subfolders are
// not searched.
bool hasBankFile(const juce::File& folder, const char* pattern) {
  return folder.getNumberOfChildFiles(juce::File::findFiles, pattern) > 0;
}

}  // namespace

// setup_ must be declared before logo_ and statusLine_: members are initialised in declaration
// order, and their initialisers read setup_ after it has been moved in.
CorvantideManagerGui::CorvantideManagerGui(juce::AudioProcessor& processor, ManagerWindowSetup setup)
    : juce::AudioProcessorEditor(processor),
      setup_(std::move(setup)),
      pictures_(ManagerPictures::getNamedResource),
      logo_(setup_.openUrl),
      statusLine_(setup_.statusClock) {
  // Step 2: the shared font, the folders, the settings.
  SharedFont::regular();
  SharedFont::semibold();
  setup_.folders.createFolders();
  settings_ = readSettingsFile(setup_.folders.settingsFile);
  // Step 3.
  createDemoBanks();
  // Steps 4 and 5: the size decides the icon set the components start with.
  setSize(kDesignWidth * 4 / 5, kDesignHeight * 4 / 5);
  for (int i = 0; i < ScaleChoice::kEntries; ++i)
    sizeChoice_.addItem(ScaleChoice::textOf(i), ScaleChoice::idOf(i));
  // A stored choice that is a valid entry wins. Otherwise the size comes from the usable screen
  // area, or from the design size when there is no area callback or it gives no area. Because
  // applySize is called with remember false, this automatic choice is never written to the
  // settings.
  int index = settings_.scaleChoice;
  if (!ScaleChoice::isEntry(index)) {
    const auto area = setup_.usableArea ? setup_.usableArea() : std::nullopt;
    index = ScaleChoice::indexOf(area ? ScaleChoice::automaticId(area->getWidth(), area->getHeight())
                                      : ScaleChoice::automaticId(kDesignWidth, kDesignHeight));
  }
  // buildComponents must come first, because applySize calls toolBar_->setLargeIcons and toolBar_
  // is created there.
  buildComponents();
  applySize(index, false);
  // Step 6.
  connect();
  // Step 7.
  registerCommands();
  // Started last, after the connection exists, since the destructor and the cancel callback both
  // rely on connection_.
  startTimer(kRepaintPeriodMs);
}

// The timer stops first so that no repaint runs during teardown. The transfer view and the status
// line are unhooked before the connection goes, because the view belongs to dialogs_ and the
// status lambda captures this, while the BankDatManager singleton stays after the window.
CorvantideManagerGui::~CorvantideManagerGui() {
  stopTimer();
  connection_->engine().transferState().setView(nullptr);
  BankDatManager::getInstance().setStatusLine({});
  backup_.reset();
  // The MIDI device first: both ports closed, the watchdog stopped.
  connection_.reset();
  ownDialogs_.reset();
  // The scale factor is global to JUCE, so it is set back to 1 for any window that remains.
  juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
}

// "*.corva" does not match "demo.corvamulti", so each kind is checked separately, and a demo file
// is created only where that kind has no file at all.
void CorvantideManagerGui::createDemoBanks() {
  const juce::File& root = setup_.folders.bankRoot;
  if (!hasBankFile(root, "*.corva"))
    createEmptyBankFile(root.getChildFile("demo.corva").getFullPathName().toStdString());
  if (!hasBankFile(root, "*.corvamulti"))
    createEmptyBankFile(root.getChildFile("demo.corvamulti").getFullPathName().toStdString());
}

void CorvantideManagerGui::buildComponents() {
  addAndMakeVisible(logo_);
  logo_.setBounds(kLogoBounds);
  // The size choice only shows its list, which the Size button opens; the
  // button lies over it.
  sizeChoice_.setBounds(kSizeChoiceBounds);
  sizeChoice_.setAlpha(0.0f);
  sizeChoice_.setInterceptsMouseClicks(false, false);
  sizeChoice_.setWantsKeyboardFocus(false);
  // onChange also fires for a pick from the popup opened by the Size button; applySize sets the id
  // without notification, so it does not come back here.
  sizeChoice_.onChange = [this] { chooseSize(ScaleChoice::indexOf(sizeChoice_.getSelectedId())); };
  addAndMakeVisible(sizeChoice_);
  toolBar_ =
      std::make_unique<ManagerToolBar>(*this, pictures_, [this](ToolButton b) { toolButtonPressed(b); });

  connectionPanel_.setBounds(kConnectionPanelBounds);
  connectionPanel_.onClick = [this] { openDeviceDialog(); };
  addAndMakeVisible(connectionPanel_);
  modeSwitch_.setBounds(kModeSwitchBounds);
  modeSwitch_.onModeChosen = [this](bool multi) { modeChosen(multi); };
  // Added hidden; setEdition shows it only for kGrandeEdition.
  addChildComponent(modeSwitch_);
  versionConponent.setBounds(kVersionBounds);
  addAndMakeVisible(versionConponent);
  leftBrowser_.setBounds(kLeftBrowserBounds);
  addAndMakeVisible(leftBrowser_);
  rightBrowser_.setBounds(kRightBrowserBounds);
  addAndMakeVisible(rightBrowser_);
  statusLine_.setBounds(kStatusLineBounds);
  addAndMakeVisible(statusLine_);

  // The cancel lambda dereferences connection_, which exists only after connect(), so it must not
  // fire during construction.
  if (setup_.dialogs == nullptr) {
    ownDialogs_ = std::make_unique<JuceManagerDialogs>(
        *this, alertLook_, [this] { connection_->engine().transferState().cancelPressed(); });
    dialogs_ = ownDialogs_.get();
  } else {
    dialogs_ = setup_.dialogs;
  }
}

void CorvantideManagerGui::connect() {
  // Writes straight to the label, so it is meant for message-thread callers. showStatusMessage
  // instead passes through the connection.
  const StatusLine status = [this](const juce::String& text) { statusLine_.showStatusMessage(text); };
  auto* listener = static_cast<ManagerConnection::Listener*>(this);
  connection_ = std::make_unique<ManagerConnection>(status, listener);
  std::string error;
  // On failure the error is shown and a fresh connection is opened with default options; that
  // second open's result is not checked.
  if (!connection_->open(setup_.connection, error)) {
    // The options were checked as the program started; what can still fail
    // (a trace file that cannot be written) leaves the system's ports.
    statusLine_.showStatusMessage(juce::String::fromUTF8(error.c_str()));
    connection_ = std::make_unique<ManagerConnection>(status, listener);
    connection_->open({}, error);
  }
  auto& device = connection_->device();
  device.setRememberedDeviceName(settings_.midiDevice.toStdString());
  // Kept in memory; the next write of the settings file takes it along.
  device.setRememberedNameChanged(
      [this](const std::string& name) { settings_.midiDevice = juce::String::fromUTF8(name.c_str()); });
  connection_->setIgnoreLossDuringTransfer(true);
  connection_->engine().transferState().setView(&dialogs_->transferView());
  auto& banks = BankDatManager::getInstance();
  banks.setUnitRequests(&connection_->requests());
  banks.setStatusLine(status);
  // The isConnected lambda asks the current connection_ each time, so it still holds after
  // connection_ has been replaced.
  backup_ = std::make_unique<BackupRestore>(
      connection_->engine(), BackupImage::instance(), dialogs_->backupDialogs(),
      BackupRestore::Environment{[this] { return connection_->device().isConnected(); }, status,
                                 setup_.folders.backup});
  // With no port named, autoConnect picks a device. With a named port, only NoInput and NoOutput
  // add a message here.
  if (setup_.connection.port.empty()) {
    connection_->autoConnect();
    return;
  }
  // A port that is there but does not open has said so itself.
  const auto opened = connection_->connectTo(setup_.connection.port);
  if (opened == ManagerConnection::Opened::NoInput || opened == ManagerConnection::Opened::NoOutput)
    statusLine_.showStatusMessage("No MIDI ports named " +
                                  juce::String::fromUTF8(setup_.connection.port.c_str()) + ".");
}

void CorvantideManagerGui::registerCommands() {
  commandManager_.registerAllCommandsForTarget(this);
  commandManager_.setFirstCommandTarget(this);
  addKeyListener(commandManager_.getKeyMappings());
  setWantsKeyboardFocus(true);
}

// Goes through the connection, not statusLine_, so that texts from other threads reach the label
// on the message thread.
void CorvantideManagerGui::showStatusMessage(const juce::String& text) {
  connection_->showStatusMessage(text);
}

int CorvantideManagerGui::sizeIndex() const {
  return ScaleChoice::indexOf(sizeChoice_.getSelectedId());
}

// Any index that is not an entry is ignored, so nothing changes and nothing is saved.
void CorvantideManagerGui::chooseSize(int index) {
  if (ScaleChoice::isEntry(index)) applySize(index, true);
}

// The on-screen size is the design size times the scale; e.g. 0.8 gives 1152 x 720. The top-level
// window, but not this component when it is its own top level, is moved to (100, 100).
void CorvantideManagerGui::applySize(int index, bool remember) {
  juce::Desktop::getInstance().setGlobalScaleFactor(ScaleChoice::scaleOf(index));
  setSize(kDesignWidth, kDesignHeight);
  if (auto* top = getTopLevelComponent(); top != this) top->setTopLeftPosition(kWindowX, kWindowY);
  // dontSendNotification keeps onChange from calling chooseSize again.
  sizeChoice_.setSelectedId(ScaleChoice::idOf(index), juce::dontSendNotification);
  const bool large = ScaleChoice::usesLargeIcons(index);
  toolBar_->setLargeIcons(large);
  connectionPanel_.setLargeIcons(large);
  modeSwitch_.setLargeIcons(large);
  if (remember) {
    settings_.scaleChoice = index;
    writeSettings();
  }
}

// Writes all of settings_, including a MIDI device name remembered since the last write.
void CorvantideManagerGui::writeSettings() {
  if (!writeSettingsFile(setup_.folders.settingsFile, settings_))
    statusLine_.showStatusMessage("The settings could not be saved.");
}

// Only Size, Backup, Restore and Refresh act here; the other buttons do nothing.
void CorvantideManagerGui::toolButtonPressed(ToolButton button) {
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
    case ToolButton::NewMultiBank:
    case ToolButton::Import:
    case ToolButton::Rename:
    case ToolButton::Cut:
    case ToolButton::Copy:
    case ToolButton::Paste:
    case ToolButton::Delete:
      break;
  }
}

// The edition is read from the current unit info; with no unit it is whatever that info holds, and
// BackupRestore decides how to handle it.
void CorvantideManagerGui::backUp(bool restore) {
  const int edition = connection_->unitInfo().edition;
  if (restore)
    backup_->restoreUnit(edition);
  else
    backup_->backupUnit(edition);
}

// After autoConnect, a connected device is asked for its unit info, whose answer comes back
// through unitInfoChanged. Otherwise the device is disconnected and the window shows that state.
void CorvantideManagerGui::refresh() {
  auto& device = connection_->device();
  connection_->autoConnect();
  if (device.isConnected()) {
    device.requestUnitInfo();
  } else {
    device.plainDisconnect();
    showDisconnected();
  }
  // An empty output name contains no "GRANDE", so a disconnected window is always put in single
  // mode.
  if (device.outputName().find(kGrandeWord) == std::string::npos) modeSwitch_.setMulti(false);
  versionConponent.repaint();
  connectionPanel_.repaint();
}

// Multi is refused only for a connected unit that is not a Grande; with no connection the switch
// accepts multi.
void CorvantideManagerGui::modeChosen(bool multi) {
  if (multi && connection_->isConnected() && !connection_->isGrande()) {
    dialogs_->showMessageBox(kMultiRefusedText);
    multi = false;
  }
  modeSwitch_.setMulti(multi);
}

void CorvantideManagerGui::openDeviceDialog() {
  connection_->selectDevice(dialogs_->deviceChooser(),
                            [this](bool connected) { onConnectionChanged(connected); });
}

// The flag is ignored; the output port's name alone decides, as in refresh.
void CorvantideManagerGui::onConnectionChanged(bool) {
  if (connection_->device().outputName().find(kGrandeWord) == std::string::npos) modeSwitch_.setMulti(false);
}

void CorvantideManagerGui::setEdition(int edition) {
  edition_ = edition;
  connectionPanel_.setEdition(edition);
  modeSwitch_.setVisible(edition == kGrandeEdition);
}

void CorvantideManagerGui::showDisconnected() {
  setEdition(kNoEdition);
  connectionPanel_.setConnected(false);
  modeSwitch_.setMulti(false);
  versionConponent.setFirmwareVersion({});
  repaint();
}

void CorvantideManagerGui::unitConnected() {
  connectionPanel_.setConnected(true);
}

// Info without hardware data is ignored, so the edition and version shown stay as they were.
void CorvantideManagerGui::unitInfoChanged(const UnitInfo& info) {
  if (!info.haveHardwareInfo) return;
  setEdition(info.edition);
  versionConponent.setFirmwareVersion(formatFirmwareVersion(info.firmwareVersion, info.edition));
}

void CorvantideManagerGui::unitLost() {
  showDisconnected();
}

void CorvantideManagerGui::timerCallback() {
  // Names the transfer engine changed show up; not while a drag is going on.
  if (!juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()) repaint();
}

void CorvantideManagerGui::getAllCommands(juce::Array<juce::CommandID>& commands) {
  for (const auto& command : kManagerCommands) commands.add(command.id);
}

void CorvantideManagerGui::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  if (const auto* command = findManagerCommand(id)) describeCommand(*command, info);
}

// Unknown ids and ManagerAction::None are reported as not performed.
bool CorvantideManagerGui::perform(const InvocationInfo& info) {
  const auto* command = findManagerCommand(info.commandID);
  if (command == nullptr || command->action == ManagerAction::None) return false;
  runAction(command->action);
  return true;
}

// Only Refresh has an action; the other cases are accepted and do nothing.
void CorvantideManagerGui::runAction(ManagerAction action) {
  switch (action) {
    case ManagerAction::Refresh:
      refresh();
      break;
    case ManagerAction::None:
    case ManagerAction::Copy:
    case ManagerAction::Paste:
    case ManagerAction::Rename:
    case ManagerAction::NewBank:
    case ManagerAction::Cut:
    case ManagerAction::Delete:
    case ManagerAction::Import:
      break;
  }
}

// Drawn in design coordinates; the global scale factor sizes it on screen.
void CorvantideManagerGui::paint(juce::Graphics& g) {
  g.fillAll(juce::Colour(kWindow));
  g.setColour(juce::Colour(kToolBar));
  g.fillRect(0, 0, kDesignWidth, kToolBandHeight);
  g.setColour(juce::Colour(kOutline));
  g.fillRect(0, kToolBandHeight, kDesignWidth, 1);
  for (int x : kGroupLines) g.fillRect(x, 26, 1, 46);
}

void CorvantideManagerGui::BrowserArea::paint(juce::Graphics& g) {
  // Inset by half a pixel so the 1 px outline falls on pixel centres.
  const auto bounds = getLocalBounds().toFloat().reduced(0.5f);
  g.setColour(juce::Colour(0xFF0E0F11));
  g.fillRoundedRectangle(bounds, 6.0f);
  g.setColour(juce::Colour(kOutline));
  g.drawRoundedRectangle(bounds, 6.0f, 1.0f);
}

}  // namespace corvantide
