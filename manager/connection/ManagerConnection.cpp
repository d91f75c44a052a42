// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/connection/ManagerConnection.h"

#include <algorithm>

#include "manager/engine/BackupImage.h"
#include "manager/protocol/SysExLink.h"

namespace corvantide {
namespace {

// The port word of a Grande, which offers multi banks whatever it reports.
constexpr const char* kGrandeWord = "GRANDE";

// Position of the exact name in the list, or -1; that position is the index the port opens with.
int indexOf(const std::vector<std::string>& names, const std::string& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

// calls_ is built from *this before backupWriter_ takes its poster, which holds because members
// are initialised in declaration order and calls_ is declared first.
ManagerConnection::ManagerConnection(StatusLine statusLine, Listener* listener, PostToMessageThread post)
    : statusLine_(std::move(statusLine)),
      listener_(listener),
      calls_(*this, std::move(post)),
      backupWriter_(BackupImage::instance(), calls_.poster()) {}

ManagerConnection::~ManagerConnection() {
  // The connection goes before the ports and the simulated unit it talks to.
  if (device_) engine().transferState().setCallbacks({});
  // The watch goes first, so its timer cannot reach a device already destroyed; the engine link,
  // built on *device_, goes before the device.
  watch_.reset();
  engineLink_.reset();
  device_.reset();
}

// Order matters: the device exists before the engine link and the watch that both use it, and the
// transfer callbacks, which reach device_, are set only after.
void ManagerConnection::open(MidiPortProvider& ports) {
  ports_ = &ports;
  auto services = MidiDeviceBase::realServices();
  // The device posts through this connection's calls_, so the poster given to the constructor
  // serves it too.
  services.runOnMessageThread = calls_.poster();
  device_ = std::make_unique<MidiDeviceBase>(*ports_, SysExLink::instance(),
                                             static_cast<device_callback*>(this), services);
  device_->setStatusLine([this](const juce::String& text) { showStatusMessage(text); });
  engineLink_ =
      std::make_unique<TransferEngineLink>(*device_, engine(), [this] { backupWriter_.imageChanged(); });
  TransferCallbacks transfer;
  transfer.showStatusMessage = [this](const juce::String& text) { showStatusMessage(text); };
  // A transfer that ends the connection goes through onLost with a reason, so the
  // ignore-during-transfer rule and the listener's unitLost apply to it.
  transfer.onDisconnect = [this] { onLost(loss::kNoRecovery); };
  transfer.deviceExists = [this] { return device_ != nullptr; };
  transfer.showProblem = [this](const juce::String& text) {
    if (problemReport_)
      problemReport_(text);
    else
      showStatusMessage(text);
  };
  engine().transferState().setCallbacks(std::move(transfer));
  // The watch runs this after a device change; device_ exists from here until the destructor has
  // reset the watch.
  watch_ = std::make_unique<DeviceChangeWatch>(*ports_, [this] { device_->checkAfterDeviceChange(); });
  watch_->start();
}

void ManagerConnection::setReportBackupWriteFailures(bool report) {
  // An empty StatusLine turns failure reports off.
  backupWriter_.setFailureReport(report ? statusLine_ : StatusLine());
}

bool ManagerConnection::autoConnect() {
  // The device has already remembered the name and asked for the unit's info; connected() follows
  // only a successful open.
  if (!device_->autoConnect()) return false;
  connected();
  return true;
}

// The input and the output must carry the same name; inputs are checked first, so a name listed
// nowhere gives NoInput.
ManagerConnection::Opened ManagerConnection::connectTo(const std::string& name) {
  auto& ports = *ports_;
  const int input = indexOf(ports.inputNames(), name);
  if (input < 0) return Opened::NoInput;
  const int output = indexOf(ports.outputNames(), name);
  if (output < 0) return Opened::NoOutput;
  device_->openPorts(input, output);
  if (!device_->isConnected()) return Opened::Failed;
  // openPorts neither remembers the name nor asks for the unit's info, so both happen here.
  device_->setRememberedDeviceName(name);
  device_->requestUnitInfo();
  connected();
  return Opened::Yes;
}

void ManagerConnection::selectDevice(DeviceChooser& chooser, std::function<void(bool connected)> done) {
  // The device answers only while it exists, and this connection owns it.
  device_->selectDeviceDialog(chooser, [this, done = std::move(done)](bool opened) {
    if (opened) connected();
    if (done) done(opened);
  });
}

// Drops what an earlier unit said, so complete() stays false until both answers from this unit
// arrive.
void ManagerConnection::connected() {
  connected_ = true;
  info_ = {};
  tell([](Listener& l) { l.unitConnected(); });
}

MsgProc& ManagerConnection::engine() {
  return MsgProc::instance();
}

// The reported edition counts once hardware info arrives; before that, or for another reported
// edition, the output port's name can still mark the unit.
bool ManagerConnection::isGrande() const {
  return info_.edition == kGrandeEdition ||
         (device_ && device_->outputName().find(kGrandeWord) != std::string::npos);
}

void ManagerConnection::showStatusMessage(const juce::String& text) {
  // On the message thread the text is shown at once; from any other thread it is copied into a
  // posted call that comes back here on the message thread.
  if (juce::MessageManager::existsAndIsCurrentThread()) {
    if (statusLine_) statusLine_(text);
    return;
  }
  calls_.post([text](ManagerConnection& c) { c.showStatusMessage(text); });
}

// A loss with no reason: nothing goes to the status line, but the listener is still told.
void ManagerConnection::onDisconnect() {
  onLost({});
}

void ManagerConnection::onLost(const juce::String& why) {
  // A second report of the same loss, or one before any connection, does nothing.
  if (!connected_) return;
  auto& transfer = engine().transferState();
  // While the transfer dialog is open and not being cancelled, the loss is dropped entirely:
  // connected_ stays true and the ports stay open.
  if (ignoreLossDuringTransfer_ && transfer.dialogOpen() &&
      transfer.phase() != TransferPhase::CancelRequested)
    return;
  connected_ = false;
  // The ports close before the listener hears, so unitLost sees them closed.
  device_->closePorts();
  info_ = {};
  if (why.isNotEmpty()) showStatusMessage(why);
  tell([](Listener& l) { l.unitLost(); });
}

// Arrives through CorvaInfoWrapper's process-wide list, as hardwareInfoReceived does; each update
// passes on the whole UnitInfo gathered so far.
void ManagerConnection::bankListReceived(const juce::StringArray& names) {
  info_.bankNames = names;
  info_.haveBankList = true;
  tell([this](Listener& l) { l.unitInfoChanged(info_); });
}

void ManagerConnection::hardwareInfoReceived(int info) {
  // For packHardwareInfo(3, 1502) the info is 3 * 65536 + 1502 = 198110, giving edition 198110 >>
  // 16 = 3 and version 198110 & 0xFFFF = 1502.
  info_.edition = editionOf(info);
  info_.firmwareVersion = versionOf(info);
  info_.haveHardwareInfo = true;
  tell([this](Listener& l) { l.unitInfoChanged(info_); });
}

template <typename Call>
void ManagerConnection::tell(Call call) {
  // A connection without a listener drops every notice.
  if (listener_ != nullptr) call(*listener_);
}

}  // namespace corvantide
