// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scriptable access layer for the macOS-style link: units with their
// interfaces and pipes, a failure knob for every platform step, a log of
// the calls that touch units, and counters of what is left open or alive.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "updater_mac/link/UsbAccess.h"

namespace corvantide::testkit {

// Builds the properties of a bulk pipe with the given direction and largest packet, with the other
// two fields fixed at 1 and 0. A test that needs another transfer type copies the result and
// changes transferType.
inline PipeProperties bulkPipe(uint8_t direction, uint16_t maxPacketSize) {
  return {direction, 1, kPipeTransferBulk, maxPacketSize, 0};
}

// Answers every UsbAccess call from the scripted units vector. Services, iterators and plug-ins
// are integer handles into the private objects_ map. Device and interface objects are heap objects
// that log their own release when destroyed.
class FakeUsbAccess final : public UsbAccess {
 public:
  // Each status knob is returned by the one call that reads it, so a test can fail exactly one
  // step of one interface.
  struct Interface {
    std::vector<PipeProperties> pipes;  // pipe reference = index + 1
    // pipeProperties checks this set before it looks the pipe up, so a listed reference fails with
    // kTimeout whether or not pipes holds it.
    std::set<int> failingPipes;         // pipe references whose properties fail
    UsbStatus plugInStatus = kUsbSuccess;
    UsbStatus queryStatus = kUsbSuccess;
    UsbStatus openStatus = kUsbSuccess;
    UsbStatus endpointStatus = kUsbSuccess;
  };
  // With the defaults, a unit has one configuration and one interface holding an OUT and then an
  // IN bulk pipe of 64 bytes. That interface opens with out pipe 1 and in pipe 2. The default
  // vendor is the one the link accepts; a test that changes it sees the unit reported as unwanted.
  struct Unit {
    uint32_t product = 0x8F10;
    uint16_t vendor = 0x0A67;
    uint32_t location = 0x14100000;
    uint8_t configurations = 1;
    UsbStatus plugInStatus = kUsbSuccess;
    UsbStatus queryStatus = kUsbSuccess;
    UsbStatus locationStatus = kUsbSuccess;
    UsbStatus openStatus = kUsbSuccess;
    UsbStatus descriptorStatus = kUsbSuccess;
    UsbStatus iteratorStatus = kUsbSuccess;
    std::vector<Interface> interfaces = {
        {{bulkPipe(kPipeDirectionOut, 64), bulkPipe(kPipeDirectionIn, 64)}, {}}};
  };

  // readPipe returns this once the reply is used up, and pipeProperties returns it for pipes
  // listed in failingPipes. Tests also plant it as writeStatus.
  static constexpr UsbStatus kTimeout = int32_t(0xE0004051);

  // The index of a unit is the number used in the call log, as in "device 0" or "interface 0/1".
  std::vector<Unit> units;
  UsbStatus masterPortStatus = kUsbSuccess;
  // When this fails, matchingServices returns before it creates any service or iterator, so
  // liveObjects is left unchanged.
  UsbStatus matchingStatus = kUsbSuccess;

  std::vector<std::string> calls;  // every call into the layer, in order
  // Goes up only on a successful open and down on every close.
  int openDevices = 0;
  int openInterfaces = 0;
  int liveObjects = 0;  // registry entries, iterators, plug-ins, device and interface objects

  // Pipe traffic of all units: pieces written, and the reply the IN pipe
  // hands out in pieces of at most what is asked (none left: time-out).
  std::vector<std::vector<uint8_t>> written;
  // Every read on any interface takes bytes from the front of this vector.
  std::vector<uint8_t> reply;
  // Holds the size each read asked for, before the reply clips it.
  std::vector<uint32_t> readsAsked;
  // Holds the timeout of each write and read, in the order they were made.
  std::vector<uint32_t> timeouts;
  // A write that fails here is still logged and its timeout recorded, but nothing is added to
  // written.
  UsbStatus writeStatus = kUsbSuccess;

  UsbStatus openMasterPort() override {
    calls.push_back("open master port");
    return masterPortStatus;
  }
  void releaseMasterPort() override { calls.push_back("release master port"); }

  // Makes one service entry for each unit whose product equals productId, in units order. vendorId
  // only goes into the log. Each service and the iterator add one to liveObjects. For example, two
  // units under 0x8F01 raise liveObjects by 3.
  UsbStatus matchingServices(uint32_t vendorId, uint32_t productId, UsbObject& iterator) override {
    calls.push_back("match " + hex(vendorId) + " " + hex(productId));
    if (matchingStatus != kUsbSuccess) return matchingStatus;
    std::vector<UsbObject> services;
    for (size_t i = 0; i < units.size(); ++i)
      if (units[i].product == productId) services.push_back(add({Entry::kService, int(i), -1}));
    iterator = add({Entry::kIterator, -1, -1, services});
    return kUsbSuccess;
  }

  // Hands out the items in order and returns 0 after the last one. Handles start at 1, so 0 never
  // names a real object. An unknown iterator makes at() throw.
  UsbObject nextObject(UsbObject iterator) override {
    Entry& list = objects_.at(iterator);
    return list.next < list.items.size() ? list.items[list.next++] : 0;
  }

  // Drops the iterator together with the items it has not yet handed out. Items already handed out
  // are left for the caller to release. Example: an iterator holding 3 services with next at 1
  // drops services 2 and 3 and itself, lowering liveObjects by 3. An unknown handle is ignored.
  void releaseObject(UsbObject object) override {
    const auto it = objects_.find(object);
    if (it == objects_.end()) return;
    for (size_t i = it->second.next; i < it->second.items.size(); ++i) drop(it->second.items[i]);
    drop(object);
  }

  // The call is logged before the knob is checked, so a failing plug-in still shows in calls. For
  // a unit service, name() gives "device N".
  UsbStatus createDevicePlugIn(UsbObject service, UsbObject& plugIn) override {
    const Entry entry = objects_.at(service);
    calls.push_back("plug-in " + name(entry));
    if (units[entry.unit].plugInStatus != kUsbSuccess) return units[entry.unit].plugInStatus;
    plugIn = add({Entry::kPlugIn, entry.unit, -1});
    return kUsbSuccess;
  }

  // Nothing is logged here. The Device constructor counts the object alive, and destroying the
  // unique_ptr logs "release device N".
  UsbStatus queryDeviceInterface(UsbObject plugIn, std::unique_ptr<UsbDeviceInterface>& device) override {
    const int unit = objects_.at(plugIn).unit;
    if (units[unit].queryStatus != kUsbSuccess) return units[unit].queryStatus;
    device = std::make_unique<Device>(*this, unit);
    return kUsbSuccess;
  }

  UsbStatus createInterfacePlugIn(UsbObject service, UsbObject& plugIn) override {
    const Entry entry = objects_.at(service);
    calls.push_back("plug-in " + name(entry));
    const UsbStatus status = interfaceOf(entry).plugInStatus;
    if (status != kUsbSuccess) return status;
    plugIn = add({Entry::kPlugIn, entry.unit, entry.interface});
    return kUsbSuccess;
  }

  UsbStatus queryInterfaceInterface(UsbObject plugIn,
                                    std::unique_ptr<UsbInterfaceInterface>& interface) override {
    const Entry entry = objects_.at(plugIn);
    if (interfaceOf(entry).queryStatus != kUsbSuccess) return interfaceOf(entry).queryStatus;
    interface = std::make_unique<InterfaceObject>(*this, entry.unit, entry.interface);
    return kUsbSuccess;
  }

  // Only drops the handle and logs nothing, unlike destroying device or interface objects.
  void destroyPlugIn(UsbObject plugIn) override { drop(plugIn); }

 private:
  // An interface of -1 marks a unit-level service or plug-in. The top-level iterator carries unit
  // -1. items and next are used only by iterators.
  struct Entry {
    enum Kind { kService, kIterator, kPlugIn } kind;
    int unit;
    int interface;
    std::vector<UsbObject> items = {};
    size_t next = 0;
  };

  // Keeps a reference to its Unit, so knobs changed after creation still take effect. id_ is the
  // unit index as text.
  class Device final : public UsbDeviceInterface {
   public:
    Device(FakeUsbAccess& fake, int unit) : fake_(fake), unit_(fake.units[unit]), id_(std::to_string(unit)) {
      ++fake_.liveObjects;
    }
    ~Device() override {
      fake_.calls.push_back("release device " + id_);
      --fake_.liveObjects;
    }
    UsbStatus locationId(uint32_t& location) override {
      // On failure the location is reported as 0.
      location = unit_.locationStatus == kUsbSuccess ? unit_.location : 0;
      return unit_.locationStatus;
    }
    UsbStatus ids(UsbDeviceIds& ids) override {
      // The product is narrowed to 16 bits, and the third field is fixed.
      ids = {unit_.vendor, uint16_t(unit_.product), 0x0100};
      return kUsbSuccess;
    }
    UsbStatus open() override {
      fake_.calls.push_back("open device " + id_);
      // openDevices returns to 0 only if close is called once for each successful open.
      if (unit_.openStatus == kUsbSuccess) ++fake_.openDevices;
      return unit_.openStatus;
    }
    UsbStatus close() override {
      fake_.calls.push_back("close device " + id_);
      --fake_.openDevices;
      return kUsbSuccess;
    }
    UsbStatus configurationCount(uint8_t& count) override {
      count = unit_.configurations;
      return kUsbSuccess;
    }
    // The descriptor index is ignored; only the unit's knob decides the result.
    UsbStatus configurationDescriptor(uint8_t) override { return unit_.descriptorStatus; }
    // Recovers the unit index from id_ and adds one service per interface in order, tagged with
    // its index, and then the iterator. All of them count in liveObjects.
    UsbStatus createInterfaceIterator(UsbObject& iterator) override {
      if (unit_.iteratorStatus != kUsbSuccess) return unit_.iteratorStatus;
      std::vector<UsbObject> services;
      const int unit = std::stoi(id_);
      for (size_t i = 0; i < unit_.interfaces.size(); ++i)
        services.push_back(fake_.add({Entry::kService, unit, int(i)}));
      iterator = fake_.add({Entry::kIterator, unit, -1, services});
      return kUsbSuccess;
    }

   private:
    FakeUsbAccess& fake_;
    const Unit& unit_;
    std::string id_;
  };

  class InterfaceObject final : public UsbInterfaceInterface {
   public:
    InterfaceObject(FakeUsbAccess& fake, int unit, int interface)
        : fake_(fake),
          interface_(fake.units[unit].interfaces[interface]),
          id_(std::to_string(unit) + "/" + std::to_string(interface)) {
      ++fake_.liveObjects;
    }
    ~InterfaceObject() override {
      fake_.calls.push_back("release interface " + id_);
      --fake_.liveObjects;
    }
    UsbStatus open() override {
      fake_.calls.push_back("open interface " + id_);
      if (interface_.openStatus == kUsbSuccess) ++fake_.openInterfaces;
      return interface_.openStatus;
    }
    UsbStatus close() override {
      fake_.calls.push_back("close interface " + id_);
      --fake_.openInterfaces;
      return kUsbSuccess;
    }
    // The count is filled in even when endpointStatus reports a failure.
    UsbStatus endpointCount(uint8_t& count) override {
      count = uint8_t(interface_.pipes.size());
      return interface_.endpointStatus;
    }
    // Pipe references start at 1. A reference of 0, or one past the end, makes at() throw
    // std::out_of_range.
    UsbStatus pipeProperties(uint8_t pipeRef, PipeProperties& properties) override {
      if (interface_.failingPipes.count(pipeRef)) return kTimeout;
      properties = interface_.pipes.at(pipeRef - 1);
      return kUsbSuccess;
    }
    // The call and its timeout are logged before the status check, so a failing write appears in
    // calls and timeouts but not in written.
    UsbStatus writePipe(uint8_t pipeRef, const uint8_t* data, uint32_t size, uint32_t timeoutMs) override {
      fake_.calls.push_back("write pipe " + std::to_string(pipeRef) + " of " + id_);
      fake_.timeouts.push_back(timeoutMs);
      if (fake_.writeStatus != kUsbSuccess) return fake_.writeStatus;
      fake_.written.emplace_back(data, data + size);
      return kUsbSuccess;
    }
    // Hands out at most what is asked and keeps the rest. Example: with 100 bytes queued and 64
    // asked, it returns 64; the next read of 64 returns 36; a third read gets size 0 and kTimeout.
    UsbStatus readPipe(uint8_t pipeRef, uint8_t* buffer, uint32_t& size, uint32_t timeoutMs) override {
      fake_.calls.push_back("read pipe " + std::to_string(pipeRef) + " of " + id_);
      fake_.timeouts.push_back(timeoutMs);
      fake_.readsAsked.push_back(size);
      if (fake_.reply.empty()) {
        size = 0;
        return kTimeout;
      }
      size = std::min<uint32_t>(size, uint32_t(fake_.reply.size()));
      std::copy_n(fake_.reply.begin(), size, buffer);
      fake_.reply.erase(fake_.reply.begin(), fake_.reply.begin() + size);
      return kUsbSuccess;
    }

   private:
    FakeUsbAccess& fake_;
    const Interface& interface_;
    std::string id_;
  };

  // Pads to at least four lowercase hex digits, so 0xA67 becomes "0a67" and 0x8F10 becomes "8f10",
  // as in the match log lines.
  static std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
  }
  std::string name(const Entry& e) const {
    return e.interface < 0 ? "device " + std::to_string(e.unit)
                           : "interface " + std::to_string(e.unit) + "/" + std::to_string(e.interface);
  }
  // Valid only for entries whose interface is 0 or more.
  Interface& interfaceOf(const Entry& e) { return units[e.unit].interfaces[e.interface]; }
  // Handles only increase and are never reused, which keeps 0 free as the end-of-iteration value.
  UsbObject add(Entry entry) {
    objects_.emplace(++last_, std::move(entry));
    ++liveObjects;
    return last_;
  }
  // erase returns 0 for an unknown or already dropped handle, so liveObjects falls at most once
  // per handle.
  void drop(UsbObject object) { liveObjects -= int(objects_.erase(object)); }

  std::map<UsbObject, Entry> objects_;
  UsbObject last_ = 0;
};

}  // namespace corvantide::testkit
