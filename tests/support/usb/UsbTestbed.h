// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An emulated USB unit for tests that go through the real libusb-1.0: a
// umockdev testbed device with one configuration, one interface and a bulk
// OUT/IN endpoint pair, whose usbfs ioctls are answered here and whose bulk
// transfers go to a device model. The test program must run under
// umockdev-wrapper.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace corvantide::testkit {

// What the unit does with bulk transfers. hostWrite takes one OUT transfer
// (false: the unit is gone). hostRead fills at most capacity bytes of the
// pending reply and returns their number; 0 means nothing is pending (the
// read stays open until it times out), -1 means the unit is gone.
struct UsbDeviceModel {
  std::function<bool(const uint8_t* data, int count)> hostWrite;
  std::function<int(uint8_t* buffer, int capacity)> hostRead;
};

// Any object with the two methods above, for instance the simulated unit.
template <class Unit>
UsbDeviceModel modelOf(Unit& unit) {
  return {[&unit](const uint8_t* data, int count) { return unit.hostWrite(data, count); },
          [&unit](uint8_t* buffer, int capacity) { return unit.hostRead(buffer, capacity); }};
}

// The same for a unit the test reads as well: umockdev calls the model on its
// own thread, so every call holds `mutex`, as the test does when it reads.
template <class Unit>
UsbDeviceModel lockedModelOf(Unit& unit, std::mutex& mutex) {
  return {[&unit, &mutex](const uint8_t* data, int count) {
            const std::lock_guard lock(mutex);
            return unit.hostWrite(data, count);
          },
          [&unit, &mutex](uint8_t* buffer, int capacity) {
            const std::lock_guard lock(mutex);
            return unit.hostRead(buffer, capacity);
          }};
}

struct EmulatedDeviceLayout {
  uint16_t vendorId = 0x0A67;
  uint16_t productId = 0x8E30;
  uint8_t configuration = 1;
  uint8_t interfaceNumber = 0;
  uint8_t outEndpoint = 0x02;
  uint8_t inEndpoint = 0x81;
  uint16_t maxPacketSize = 512;
};

// One emulated device. Its ioctls are answered on umockdev's worker thread,
// so everything a test reads from here is guarded.
class EmulatedUsbDevice {
 public:
  EmulatedUsbDevice(EmulatedDeviceLayout layout, UsbDeviceModel model, int busNumber, int deviceNumber);
  ~EmulatedUsbDevice();
  EmulatedUsbDevice(const EmulatedUsbDevice&) = delete;
  EmulatedUsbDevice& operator=(const EmulatedUsbDevice&) = delete;

  const EmulatedDeviceLayout& layout() const { return layout_; }
  std::string devnode() const;      // "/dev/bus/usb/001/002"
  std::string description() const;  // umockdev's text form of the device

  // Control requests in the order they arrived: "set-configuration 1",
  // "claim 0", "release 0", "clear-halt 0x81", "discard 0x81".
  std::vector<std::string> events() const;
  // Every completed OUT transfer, whole.
  std::vector<std::vector<uint8_t>> outTransfers() const;

  // Fault knobs: refuse the interface claim (EBUSY); halt an endpoint so that
  // its transfers stall (EPIPE) until the host clears the halt.
  void refuseClaim(bool refuse);
  void halt(uint8_t endpoint);

  // Called from the ioctl handler.
  bool handle(void* client);

 private:
  struct Urb;
  void completeOut(Urb& urb);
  bool tryCompleteIn(Urb& urb);
  void record(std::string event);

  EmulatedDeviceLayout layout_;
  UsbDeviceModel model_;
  int bus_;
  int address_;
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::vector<uint8_t>> outTransfers_;
  std::vector<std::unique_ptr<Urb>> pending_;
  std::vector<std::unique_ptr<Urb>> done_;
  bool refuseClaim_ = false;
  bool outHalted_ = false;
  bool inHalted_ = false;
  bool gone_ = false;
};

// The testbed: add devices before the code under test scans the bus.
class UsbTestbed {
 public:
  UsbTestbed();
  ~UsbTestbed();
  UsbTestbed(const UsbTestbed&) = delete;
  UsbTestbed& operator=(const UsbTestbed&) = delete;

  // True when the program runs under umockdev-wrapper.
  static bool available();

  // Adds a device on bus 1 with the next free device number (2, 3, ...).
  EmulatedUsbDevice& addDevice(const EmulatedDeviceLayout& layout, UsbDeviceModel model);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvantide::testkit
