// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/usb/UsbTestbed.h"

#include <umockdev.h>
// <linux/ioctl.h> first: usbdevice_fs.h uses its macros without including it.
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace corvantide::testkit {
namespace {

// Formats only the low 8 bits as "0x" plus two lowercase hex digits, so 0x181 gives "0x81". The
// 8-byte buffer holds those four characters and the terminator. It produces the endpoint text in
// the "clear-halt" and "discard" events.
std::string hexByte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", value & 0xFF);
  return text;
}

// Device, configuration, interface and two bulk endpoint descriptors, as the
// kernel shows them in sysfs.
std::string descriptorsHex(const EmulatedDeviceLayout& s) {
  // The packet size is split low byte first, as are the vendor and product ids below: 512 gives lo
  // 0x00 and hi 0x02.
  const uint8_t lo = s.maxPacketSize & 0xFF, hi = s.maxPacketSize >> 8;
  const uint8_t bytes[] = {18,
                           1,
                           0x00,
                           0x02,
                           0,
                           0,
                           0,
                           64,
                           uint8_t(s.vendorId & 0xFF),
                           uint8_t(s.vendorId >> 8),
                           uint8_t(s.productId & 0xFF),
                           uint8_t(s.productId >> 8),
                           0x00,
                           0x01,
                           0,
                           0,
                           0,
                           1,  //
                           9,
                           2,
                           32,
                           0,
                           1,
                           s.configuration,
                           0,
                           0x80,
                           50,  //
                           9,
                           4,
                           s.interfaceNumber,
                           0,
                           2,
                           0xFF,
                           0,
                           0,
                           0,  //
                           7,
                           5,
                           s.outEndpoint,
                           2,
                           lo,
                           hi,
                           0,  //
                           7,
                           5,
                           s.inEndpoint,
                           2,
                           lo,
                           hi,
                           0};
  // Each byte becomes two uppercase hex digits, appended in table order. The 3-byte pair buffer
  // holds the two digits and the terminator.
  std::string hex;
  for (uint8_t b : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", b);
    hex += pair;
  }
  return hex;
}

// Passes no GError, so a failure only shows as a null return. A non-null result is a new reference
// to the client memory at offset, length bytes long, and the caller must g_object_unref it.
UMockdevIoctlData* resolve(UMockdevIoctlData* data, size_t offset, size_t length) {
  return umockdev_ioctl_data_resolve(data, offset, length, nullptr);
}

// Reads the unsigned int an ioctl argument points to.
unsigned argValue(UMockdevIoctlData* arg) {
  // When the argument cannot be resolved, result stays 0, so the caller sees 0 rather than an
  // error.
  UMockdevIoctlData* value = resolve(arg, 0, sizeof(unsigned));
  unsigned result = 0;
  if (value) {
    std::memcpy(&result, value->data, sizeof result);
    g_object_unref(value);
  }
  return result;
}

// The "handle-ioctl" signal handler connected in UsbTestbed::addDevice. Its device argument is the
// EmulatedUsbDevice registered there. handle always returns TRUE, so umockdev treats every ioctl
// on the node as answered.
gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer device) {
  return static_cast<EmulatedUsbDevice*>(device)->handle(client);
}

}  // namespace

// A submitted urb, kept (with its resolved client memory) until it is reaped.
struct EmulatedUsbDevice::Urb {
  // Resolved at submit. Its client_addr is what DISCARDURB compares against.
  UMockdevIoctlData* data = nullptr;    // the usbdevfs_urb in client memory
  UMockdevIoctlData* buffer = nullptr;  // its transfer buffer
  // Drops both resolved references when the urb is reaped or the device is destroyed.
  ~Urb() {
    if (buffer) g_object_unref(buffer);
    if (data) g_object_unref(data);
  }
  // Views the resolved client memory as the kernel's urb struct. finish writes status and
  // actual_length through this view.
  usbdevfs_urb& urb() { return *reinterpret_cast<usbdevfs_urb*>(data->data); }
  // Bit 7 of the endpoint address marks IN: 0x81 is IN, 0x02 is OUT.
  bool isIn() { return (urb().endpoint & 0x80) != 0; }
  void finish(int status, int length) {
    urb().status = status;
    urb().actual_length = length;
  }
};

EmulatedUsbDevice::EmulatedUsbDevice(EmulatedDeviceLayout layout, UsbDeviceModel model, int busNumber,
                                     int deviceNumber)
    : layout_(layout), model_(std::move(model)), bus_(busNumber), address_(deviceNumber) {}

EmulatedUsbDevice::~EmulatedUsbDevice() = default;

// Zero-pads bus and address to three digits, so bus 1, device 2 gives /dev/bus/usb/001/002.
// addDevice attaches the ioctl handler by this path, so it must match the N: and DEVNAME lines of
// description.
std::string EmulatedUsbDevice::devnode() const {
  char path[40];
  std::snprintf(path, sizeof path, "/dev/bus/usb/%03d/%03d", bus_, address_);
  return path;
}

// Builds umockdev's record text: P is the sysfs path, N the node, E the properties, A the
// attributes and H a binary attribute in hex. The sysfs leaf is bus-(address-1), so device 2 on
// bus 1 gets usb1/1-1. The 640-byte buffer truncates anything longer.
std::string EmulatedUsbDevice::description() const {
  char head[640];
  std::snprintf(head, sizeof head,
                "P: /devices/pci0000:00/0000:00:14.0/usb%d/%d-%d\n"
                "N: bus/usb/%03d/%03d\n"
                "E: DEVNAME=/dev/bus/usb/%03d/%03d\n"
                "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n"
                "E: BUSNUM=%03d\nE: DEVNUM=%03d\n"
                "A: busnum=%d\nA: devnum=%d\nA: speed=480\n"
                "A: bConfigurationValue=%d\nA: bNumConfigurations=1\n"
                "A: idVendor=%04x\nA: idProduct=%04x\n",
                bus_, bus_, address_ - 1, bus_, address_, bus_, address_, bus_, address_, bus_, address_,
                layout_.configuration, layout_.vendorId, layout_.productId);
  // The descriptors go last, as the hex-encoded H: attribute.
  return std::string(head) + "H: descriptors=" + descriptorsHex(layout_) + "\n";
}

// Returns a copy taken under the lock, because handle appends on umockdev's thread while a test
// reads.
std::vector<std::string> EmulatedUsbDevice::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::vector<uint8_t>> EmulatedUsbDevice::outTransfers() const {
  std::lock_guard lock(mutex_);
  return outTransfers_;
}

// Checked only on USBDEVFS_CLAIMINTERFACE, so it affects claims made after this call.
void EmulatedUsbDevice::refuseClaim(bool refuse) {
  std::lock_guard lock(mutex_);
  refuseClaim_ = refuse;
}

// Bit 7 picks the direction, so 0x81 halts IN and 0x02 halts OUT. Only a USBDEVFS_CLEAR_HALT for
// that direction undoes it.
void EmulatedUsbDevice::halt(uint8_t endpoint) {
  std::lock_guard lock(mutex_);
  (endpoint & 0x80 ? inHalted_ : outHalted_) = true;
}

// Takes no lock: handle, its only caller, already holds mutex_.
void EmulatedUsbDevice::record(std::string event) {
  events_.push_back(std::move(event));
}

// Runs under handle's lock. A halted OUT endpoint stalls without calling the model. If the model
// refuses the data, gone_ is set, so later submits fail with ENODEV. On success the whole
// buffer_length counts as sent and is kept whole for outTransfers.
void EmulatedUsbDevice::completeOut(Urb& urb) {
  if (outHalted_) return urb.finish(-EPIPE, 0);
  const auto* bytes = urb.buffer->data;
  const int count = urb.urb().buffer_length;
  if (!model_.hostWrite(bytes, count)) {
    gone_ = true;
    return urb.finish(-EPROTO, 0);
  }
  outTransfers_.emplace_back(bytes, bytes + count);
  urb.finish(0, count);
}

// An IN urb completes when the model has a reply; otherwise it stays pending
// until a later reap finds one or the host discards it at its time-out.
bool EmulatedUsbDevice::tryCompleteIn(Urb& urb) {
  // A halt stalls the urb at once, and the model is not asked for data.
  if (inHalted_) {
    urb.finish(-EPIPE, 0);
    return true;
  }
  // The model writes straight into the client's transfer buffer, at most buffer_length bytes. A
  // negative return marks the device gone; 0 leaves the urb pending.
  const int delivered = model_.hostRead(urb.buffer->data, urb.urb().buffer_length);
  if (delivered < 0) {
    gone_ = true;
    urb.finish(-EPROTO, 0);
    return true;
  }
  if (delivered == 0) return false;
  urb.finish(0, delivered);
  return true;
}

// The whole request runs under mutex_, so model calls and state changes never interleave with the
// test's getters. Every path ends in umockdev_ioctl_client_complete: result -1 with an errno on
// failure, 0 otherwise.
bool EmulatedUsbDevice::handle(void* clientPointer) {
  auto* client = static_cast<UMockdevIoctlClient*>(clientPointer);
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
  std::lock_guard lock(mutex_);
  long result = 0;
  int error = 0;
  switch (umockdev_ioctl_client_get_request(client)) {
    // Writes the capability mask into the caller's uint32. The caller's value is never read.
    case USBDEVFS_GET_CAPABILITIES: {
      UMockdevIoctlData* caps = resolve(arg, 0, sizeof(uint32_t));
      const uint32_t value =
          USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
      std::memcpy(caps->data, &value, sizeof value);
      g_object_unref(caps);
      break;
    }
    case USBDEVFS_SETCONFIGURATION:
      record("set-configuration " + std::to_string(argValue(arg)));
      break;
    case USBDEVFS_CLAIMINTERFACE: {
      const unsigned number = argValue(arg);
      record("claim " + std::to_string(number));
      // The claim is recorded even when refused. It fails with EBUSY when refuseClaim_ is set or
      // the number differs from layout_.interfaceNumber.
      if (refuseClaim_ || number != layout_.interfaceNumber) result = -1, error = EBUSY;
      break;
    }
    case USBDEVFS_RELEASEINTERFACE:
      record("release " + std::to_string(argValue(arg)));
      break;
    case USBDEVFS_CLEAR_HALT: {
      const unsigned endpoint = argValue(arg);
      record("clear-halt " + hexByte(endpoint));
      (endpoint & 0x80 ? inHalted_ : outHalted_) = false;
      break;
    }
    case USBDEVFS_SUBMITURB: {
      // Once the model has reported the unit gone, no urb is accepted.
      if (gone_) {
        result = -1, error = ENODEV;
        break;
      }
      auto urb = std::make_unique<Urb>();
      // The urb struct must be resolved first: its buffer field and buffer_length, both read from
      // it, locate the transfer buffer.
      urb->data = resolve(arg, 0, sizeof(usbdevfs_urb));
      urb->buffer = resolve(urb->data, offsetof(usbdevfs_urb, buffer), urb->urb().buffer_length);
      // OUT urbs finish at once. IN urbs finish only if the model already has a reply; otherwise
      // they wait in pending_.
      if (urb->isIn()) {
        if (tryCompleteIn(*urb))
          done_.push_back(std::move(urb));
        else
          pending_.push_back(std::move(urb));
      } else {
        completeOut(*urb);
        done_.push_back(std::move(urb));
      }
      break;
    }
    case USBDEVFS_DISCARDURB: {
      // The argument holds the urb's address in client memory, which is matched against each
      // pending urb's client_addr. Only pending IN urbs can be discarded; anything else gets
      // EINVAL.
      uintptr_t address = 0;
      std::memcpy(&address, arg->data, sizeof address);
      result = -1, error = EINVAL;
      for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if ((*it)->data->client_addr != address) continue;
        record("discard " + hexByte((*it)->urb().endpoint));
        (*it)->finish(-ENOENT, 0);
        // The discarded urb moves to done_ with status -ENOENT, so a later reap still hands it
        // back.
        done_.push_back(std::move(*it));
        // The iterator is invalid after erase, so the loop must break straight after.
        pending_.erase(it);
        result = 0, error = 0;
        break;
      }
      break;
    }
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY: {
      // Each reap first retries pending IN urbs, oldest first, and moves at most one to done_. The
      // blocking and non-blocking reaps behave the same and never wait.
      for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (!tryCompleteIn(**it)) continue;
        done_.push_back(std::move(*it));
        pending_.erase(it);
        break;
      }
      if (done_.empty()) {
        // Nothing finished yields EAGAIN, or ENODEV once the model has reported the unit gone.
        result = -1, error = gone_ ? ENODEV : EAGAIN;
        break;
      }
      // The argument points to the caller's urb pointer, which gets the urb.
      UMockdevIoctlData* slot = resolve(arg, 0, sizeof(void*));
      // The caller's pointer slot receives its own urb's address. The oldest finished urb is
      // handed out first, then dropped from done_, which releases its references.
      umockdev_ioctl_data_set_ptr(slot, 0, done_.front()->data);
      g_object_unref(slot);
      done_.erase(done_.begin());
      break;
    }
    default:
      // Every other request gets ENOTTY.
      result = -1, error = ENOTTY;
      break;
  }
  umockdev_ioctl_client_complete(client, result, error);
  return TRUE;
}

struct UsbTestbed::Impl {
  UMockdevTestbed* testbed = nullptr;
  // Each device is heap-owned, so the raw pointer given to g_signal_connect stays valid as the
  // vector grows. Its handler is kept to be unreffed in the destructor.
  std::vector<std::pair<std::unique_ptr<EmulatedUsbDevice>, UMockdevIoctlBase*>> devices;
};

UsbTestbed::UsbTestbed() : impl_(std::make_unique<Impl>()) {
  impl_->testbed = umockdev_testbed_new();
}

// The testbed is released first, then each handler. The devices themselves go when impl_ is
// destroyed after this body.
UsbTestbed::~UsbTestbed() {
  g_object_unref(impl_->testbed);
  for (auto& [device, handler] : impl_->devices) g_object_unref(handler);
}

// True only when LD_PRELOAD contains the umockdev preload library name.
bool UsbTestbed::available() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload && std::strstr(preload, "libumockdev-preload");
}

EmulatedUsbDevice& UsbTestbed::addDevice(const EmulatedDeviceLayout& layout, UsbDeviceModel model) {
  // Devices go on bus 1 and are numbered from 2: the first added is 2, the second 3.
  const int number = 2 + static_cast<int>(impl_->devices.size());
  auto device = std::make_unique<EmulatedUsbDevice>(layout, std::move(model), 1, number);
  GError* error = nullptr;
  // If adding fails, the device's record never enters the testbed, and the local unique_ptr frees
  // the device as the exception leaves.
  if (!umockdev_testbed_add_from_string(impl_->testbed, device->description().c_str(), &error)) {
    std::string text = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("umockdev: cannot add device: " + text);
  }
  // The handler gets the raw device pointer before the device moves into impl_. On attach failure
  // the handler is released here, because it is not yet stored.
  UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
  g_signal_connect(handler, "handle-ioctl", G_CALLBACK(onIoctl), device.get());
  if (!umockdev_testbed_attach_ioctl(impl_->testbed, device->devnode().c_str(), handler, &error)) {
    std::string text = error ? error->message : "unknown error";
    g_clear_error(&error);
    g_object_unref(handler);
    throw std::runtime_error("umockdev: cannot attach ioctl handler: " + text);
  }
  impl_->devices.emplace_back(std::move(device), handler);
  // The reference stays valid as long as this UsbTestbed.
  return *impl_->devices.back().first;
}

}  // namespace corvantide::testkit
