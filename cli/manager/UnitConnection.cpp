#include "cli/manager/UnitConnection.h"

#include <algorithm>
#include <ostream>

#include "manager/link/BackupImage.h"
#include "manager/link/FirmwareVersion.h"
#include "manager/link/SysExMessageQueue.h"
#include "sim/midi/VirtualOptions.h"

namespace corvantide::cli {
namespace {

std::optional<std::string> takeValue(Args& args, const char* option, std::string& error) {
  const auto it = std::find(args.begin(), args.end(), option);
  if (it == args.end()) return std::nullopt;
  if (it + 1 == args.end()) {
    error = std::string(option) + " needs a value";
    return std::nullopt;
  }
  std::string value = *(it + 1);
  args.erase(it, it + 2);
  return value;
}

int indexOf(const std::vector<std::string>& names, const std::string& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

bool takeConnectionOptions(Args& args, ConnectionOptions& options, std::string& error) {
  if (auto value = takeValue(args, "--virtual", error)) options.unitOptions = *value;
  if (auto value = takeValue(args, "--port", error)) options.port = *value;
  if (auto value = takeValue(args, "--trace", error)) options.tracePath = *value;
  if (!error.empty()) return false;
  if (!options.unitOptions.empty() && !options.port.empty()) {
    error = "give either --virtual or --port, not both";
    return false;
  }
  return true;
}

bool takeFlag(Args& args, const char* flag) {
  const auto it = std::find(args.begin(), args.end(), flag);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

UnitConnection::UnitConnection(CliStreams& io) : io_(io) {}

UnitConnection::~UnitConnection() {
  // The connection goes before the simulated unit it talks to; the unit
  // saves its state folder as it goes.
  watch_.reset();
  engineLink_.reset();
  device_.reset();
  virtualPorts_.reset();
  virtualUnit_.reset();
}

bool UnitConnection::preparePorts(const ConnectionOptions& options) {
  std::string error;
  if (!options.unitOptions.empty()) {
    sim::VirtualOptions virtualOptions;
    if (!sim::ParseVirtualOptions(options.unitOptions, virtualOptions, error)) {
      io_.err << "--virtual: " << error << "\n";
      return false;
    }
    virtualUnit_ = std::make_unique<sim::VirtualUnit>(virtualOptions, sim::VirtualUnit::Clock::RealTime);
    virtualPorts_ =
        std::make_unique<sim::VirtualMidiPorts>(std::vector<sim::VirtualUnit*>{virtualUnit_.get()});
  }
  if (!options.tracePath.empty() && !(trace_ = WireTrace::create(options.tracePath, error))) {
    io_.err << "--trace: " << error << "\n";
    return false;
  }

  std::vector<MidiPortProvider*> providers;
  const auto add = [&](MidiPortProvider& provider, const char* kind) {
    if (!trace_) {
      providers.push_back(&provider);
      return;
    }
    tracedPorts_.push_back(std::make_unique<TracingMidiPorts>(provider, *trace_, kind));
    providers.push_back(tracedPorts_.back().get());
  };
  add(systemPorts_, "juce");
  if (virtualPorts_) add(*virtualPorts_, "virtual");
  ports_ = CombinedMidiPorts(std::move(providers));
  return true;
}

bool UnitConnection::connect(const ConnectionOptions& options) {
  if (!preparePorts(options)) return false;
  auto& queue = SysExMessageQueue::instance();
  device_ = std::make_unique<MidiDeviceBase>(ports_, queue, static_cast<device_callback*>(this));
  device_->setStatusMessage([this](const juce::String& text) { io_.err << text << "\n"; });
  engineLink_ = std::make_unique<TransferEngineLink>(*device_, engine(),
                                                     [] { BackupImage::instance().writeBackupFile(); });
  watch_ = std::make_unique<DeviceChangeWatch>(ports_, [this] { device_->checkAfterDeviceChange(); });
  watch_->start();

  const std::string name = virtualUnit_ ? virtualUnit_->portName() : options.port;
  if (name.empty()) {
    io_.err << "looking for a unit among the MIDI ports\n";
    if (!device_->autoConnect()) {
      pump(10);  // shows why a port did not open
      io_.err << "no unit found: no MIDI port has \"" << MidiDeviceBase::kDeviceWord
              << "\" in its name (list them with `ports`, choose one with --port)\n";
      return false;
    }
  } else if (!openByName(name)) {
    return false;
  }
  io_.err << "connected to " << device_->outputName() << ", asking the unit who it is\n";
  if (!waitFor([this] { return haveBankList_ && haveHardwareInfo_; })) return false;
  io_.err << "unit: edition " << edition_ << ", firmware " << formatFirmwareVersion(version_, edition_)
          << "\n";
  return true;
}

bool UnitConnection::openByName(const std::string& name) {
  const int input = indexOf(ports_.inputNames(), name);
  const int output = indexOf(ports_.outputNames(), name);
  if (input < 0 || output < 0) {
    io_.err << "no MIDI " << (input < 0 ? "input" : "output") << " port named \"" << name
            << "\" (list them with `ports`)\n";
    return false;
  }
  io_.err << "opening " << name << "\n";
  device_->openPorts(input, output);
  if (!device_->isConnected()) {
    pump(10);
    io_.err << "cannot open the MIDI ports of \"" << name << "\"\n";
    return false;
  }
  device_->setRememberedDeviceName(name);
  device_->requestUnitInfo();
  return true;
}

bool UnitConnection::waitFor(const std::function<bool()>& done) {
  while (!lost_ && !done()) pump(5);
  return !lost_;
}

MsgProc& UnitConnection::engine() {
  return MsgProc::instance();
}

UnitRequests& UnitConnection::requests() {
  return engine();
}

bool UnitConnection::waitUntilIdle() {
  return waitFor([this] { return engine().idle(); });
}

void UnitConnection::pump(int ms) {
  juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

bool UnitConnection::isGrande() const {
  return edition_ == 3 || (device_ && device_->outputName().find("GRANDE") != std::string::npos);
}

void UnitConnection::onDisconnect() {
  if (lost_) return;
  lost_ = true;
  device_->closePorts();
  io_.err << "the unit is gone: connection closed\n";
}

void UnitConnection::bankListReceived(const juce::StringArray& names) {
  bankNames_ = names;
  haveBankList_ = true;
}

void UnitConnection::hardwareInfoReceived(int info) {
  edition_ = editionOf(info);
  version_ = versionOf(info);
  haveHardwareInfo_ = true;
}

}  // namespace corvantide::cli
