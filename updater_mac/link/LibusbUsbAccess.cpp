// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/link/LibusbUsbAccess.h"

#include <libusb.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace corvantide {
namespace {

// Keeps the raw endpoint address, which libusb transfers need, alongside the properties reported
// to callers.
struct Pipe {
  uint8_t address = 0;
  PipeProperties properties;
};

// A polymorphic base, so one table can hold every kind of entry and find<T> can check the kind
// with dynamic_cast.
struct Object {
  virtual ~Object() = default;
};

// items are table ids; next is the index of the next one nextObject hands out.
struct Iterator final : Object {
  std::vector<UsbObject> items;
  size_t next = 0;
};

struct DeviceEntry final : Object {
  // The entry holds its own libusb reference, so the device stays valid after the device list is
  // freed with unref set.
  explicit DeviceEntry(libusb_device* d) : device(libusb_ref_device(d)) {}
  ~DeviceEntry() override { libusb_unref_device(device); }
  DeviceEntry(const DeviceEntry&) = delete;
  DeviceEntry& operator=(const DeviceEntry&) = delete;
  libusb_device* device;
};

// One alternate setting of one interface of an open device.
struct InterfaceEntry final : Object {
  // The handle is borrowed from the LibusbDevice that created the entry; entries are copied by
  // value and never close it.
  libusb_device_handle* handle = nullptr;
  uint8_t number = 0;
  uint8_t alternate = 0;
  std::vector<Pipe> pipes;
};

uint32_t locationOf(libusb_device* device) {
  uint8_t ports[7];
  // The buffer has room for 7 port numbers. A negative result is an error and counts as no ports,
  // which leaves a location made of the bus alone.
  const int count = libusb_get_port_numbers(device, ports, sizeof ports);
  return LibusbUsbAccess::locationId(libusb_get_bus_number(device), ports, std::max(count, 0));
}

}  // namespace

struct LibusbUsbAccess::Table {
  // Ids start at 1 and only grow, so 0 never names an object and an id is never reused after it is
  // erased.
  std::map<UsbObject, std::unique_ptr<Object>> objects;
  UsbObject last = 0;

  UsbObject add(std::unique_ptr<Object> object) {
    objects[++last] = std::move(object);
    return last;
  }
  template <class T>
  T* find(UsbObject id) {
    const auto it = objects.find(id);
    // An unknown id, or an id holding another kind of entry, gives nullptr.
    return it == objects.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
};

namespace {

class LibusbInterface final : public UsbInterfaceInterface {
 public:
  explicit LibusbInterface(InterfaceEntry entry) : entry_(std::move(entry)) {}
  ~LibusbInterface() override = default;

  UsbStatus open() override {
    int result = libusb_claim_interface(entry_.handle, entry_.number);
    // Alternate setting 0 is already active after the claim, so only a non-zero alternate is set.
    // A failed claim skips this and returns its own error.
    if (result == 0 && entry_.alternate != 0)
      result = libusb_set_interface_alt_setting(entry_.handle, entry_.number, entry_.alternate);
    return result;
  }
  UsbStatus close() override { return libusb_release_interface(entry_.handle, entry_.number); }
  UsbStatus endpointCount(uint8_t& count) override {
    count = uint8_t(entry_.pipes.size());
    return kUsbSuccess;
  }
  UsbStatus pipeProperties(uint8_t pipeRef, PipeProperties& properties) override {
    // Pipe references are 1-based: 1 is pipes[0], and 0 or anything past the count is rejected.
    if (pipeRef == 0 || pipeRef > entry_.pipes.size()) return LIBUSB_ERROR_INVALID_PARAM;
    properties = entry_.pipes[pipeRef - 1].properties;
    return kUsbSuccess;
  }
  UsbStatus writePipe(uint8_t pipeRef, const uint8_t* data, uint32_t size, uint32_t timeoutMs) override {
    if (pipeRef == 0 || pipeRef > entry_.pipes.size()) return LIBUSB_ERROR_INVALID_PARAM;
    int moved = 0;
    // libusb takes a mutable buffer for both directions; an OUT transfer only reads it.
    const int result = libusb_bulk_transfer(entry_.handle, entry_.pipes[pipeRef - 1].address,
                                            const_cast<uint8_t*>(data), int(size), &moved, timeoutMs);
    // A short write counts as a failure; for example, 64 bytes requested with 60 sent returns
    // LIBUSB_ERROR_IO.
    return result == 0 && uint32_t(moved) != size ? LIBUSB_ERROR_IO : result;
  }
  UsbStatus readPipe(uint8_t pipeRef, uint8_t* buffer, uint32_t& size, uint32_t timeoutMs) override {
    if (pipeRef == 0 || pipeRef > entry_.pipes.size()) return LIBUSB_ERROR_INVALID_PARAM;
    int moved = 0;
    const int result = libusb_bulk_transfer(entry_.handle, entry_.pipes[pipeRef - 1].address, buffer,
                                            int(size), &moved, timeoutMs);
    // size is set to the bytes actually received even when the transfer fails or times out, so a
    // partial read is still reported.
    size = uint32_t(moved);
    return result;
  }

 private:
  InterfaceEntry entry_;
};

class LibusbDevice final : public UsbDeviceInterface {
 public:
  // The device holds its own reference and owns handle_; the interface entries it creates borrow
  // that handle.
  LibusbDevice(LibusbUsbAccess::Table& table, libusb_device* device)
      : table_(table), device_(libusb_ref_device(device)) {}
  ~LibusbDevice() override {
    if (handle_) libusb_close(handle_);
    libusb_unref_device(device_);
  }
  LibusbDevice(const LibusbDevice&) = delete;
  LibusbDevice& operator=(const LibusbDevice&) = delete;

  UsbStatus locationId(uint32_t& location) override {
    location = locationOf(device_);
    return kUsbSuccess;
  }
  UsbStatus ids(UsbDeviceIds& ids) override {
    libusb_device_descriptor descriptor{};
    const int result = libusb_get_device_descriptor(device_, &descriptor);
    // If reading the descriptor fails, the zeroed descriptor gives zero ids, and the error status
    // is returned.
    ids = {descriptor.idVendor, descriptor.idProduct, descriptor.bcdDevice};
    return result;
  }
  // Opening twice keeps the first handle.
  UsbStatus open() override { return handle_ ? kUsbSuccess : libusb_open(device_, &handle_); }
  UsbStatus close() override {
    if (handle_) libusb_close(handle_);
    handle_ = nullptr;
    return kUsbSuccess;
  }
  UsbStatus configurationCount(uint8_t& count) override {
    libusb_device_descriptor descriptor{};
    const int result = libusb_get_device_descriptor(device_, &descriptor);
    count = descriptor.bNumConfigurations;
    return result;
  }
  // This only checks that the configuration at that index can be read; the descriptor is freed at
  // once.
  UsbStatus configurationDescriptor(uint8_t index) override {
    libusb_config_descriptor* config = nullptr;
    const int result = libusb_get_config_descriptor(device_, index, &config);
    if (config) libusb_free_config_descriptor(config);
    return result;
  }
  // Every alternate setting of every interface in the active configuration becomes its own entry.
  // All of them share this device's open handle, so the device must be open first.
  UsbStatus createInterfaceIterator(UsbObject& iterator) override {
    if (!handle_) return LIBUSB_ERROR_NO_DEVICE;
    libusb_config_descriptor* config = nullptr;
    if (const int result = libusb_get_active_config_descriptor(device_, &config); result != 0) return result;
    auto list = std::make_unique<Iterator>();
    for (int i = 0; i < config->bNumInterfaces; ++i) {
      const libusb_interface& interface = config->interface[i];
      for (int a = 0; a < interface.num_altsetting; ++a) {
        const libusb_interface_descriptor& setting = interface.altsetting[a];
        auto entry = std::make_unique<InterfaceEntry>();
        entry->handle = handle_;
        entry->number = setting.bInterfaceNumber;
        entry->alternate = setting.bAlternateSetting;
        for (int e = 0; e < setting.bNumEndpoints; ++e) {
          const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
          PipeProperties properties;
          // Bit 7 of the address is the direction and the low 4 bits are the endpoint number; for
          // example, 0x81 is IN endpoint 1. The low 2 attribute bits are the transfer type, and
          // the low 11 bits of wMaxPacketSize are the packet size.
          properties.direction = (endpoint.bEndpointAddress & 0x80) ? kPipeDirectionIn : kPipeDirectionOut;
          properties.number = endpoint.bEndpointAddress & 0x0F;
          properties.transferType = endpoint.bmAttributes & 0x03;
          properties.maxPacketSize = endpoint.wMaxPacketSize & 0x07FF;
          properties.interval = endpoint.bInterval;
          entry->pipes.push_back({endpoint.bEndpointAddress, properties});
        }
        // Each entry goes into the table before the iterator, so the iterator's ids are lower than
        // its own.
        list->items.push_back(table_.add(std::move(entry)));
      }
    }
    libusb_free_config_descriptor(config);
    iterator = table_.add(std::move(list));
    return kUsbSuccess;
  }

 private:
  LibusbUsbAccess::Table& table_;
  libusb_device* device_;
  libusb_device_handle* handle_ = nullptr;
};

}  // namespace

LibusbUsbAccess::LibusbUsbAccess() : table_(std::make_unique<Table>()) {}

LibusbUsbAccess::~LibusbUsbAccess() {
  // The table goes before libusb_exit, because its entries still release their device references
  // and those must be released while the context exists.
  table_.reset();
  if (context_) libusb_exit(context_);
}

uint32_t LibusbUsbAccess::locationId(uint8_t bus, const uint8_t* ports, int portCount) {
  // The bus goes in the top 8 bits, then up to 6 ports as 4-bit digits from bit 20 down. For
  // example, bus 2 with ports 1 and 3 gives 0x02130000; a port above 15 keeps only its low 4 bits.
  uint32_t location = uint32_t(bus) << 24;
  for (int i = 0; i < std::min(portCount, 6); ++i) location |= uint32_t(ports[i] & 0x0F) << (20 - 4 * i);
  return location;
}

UsbStatus LibusbUsbAccess::openMasterPort() {
  // Initialising once; later calls reuse the same context.
  return context_ ? kUsbSuccess : libusb_init(&context_);
}

UsbStatus LibusbUsbAccess::matchingServices(uint32_t vendorId, uint32_t productId, UsbObject& iterator) {
  libusb_device** devices = nullptr;
  const std::ptrdiff_t count = libusb_get_device_list(context_, &devices);
  // A negative count is a libusb error code and is returned as the status.
  if (count < 0) return UsbStatus(count);
  std::vector<libusb_device*> matches;
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(devices[i], &descriptor) == 0 && descriptor.idVendor == vendorId &&
        descriptor.idProduct == productId)
      matches.push_back(devices[i]);
  }
  // Matches are sorted by location, so devices come out in port order rather than in the order
  // libusb listed them.
  std::sort(matches.begin(), matches.end(),
            [](libusb_device* a, libusb_device* b) { return locationOf(a) < locationOf(b); });
  auto list = std::make_unique<Iterator>();
  for (libusb_device* device : matches)
    list->items.push_back(table_->add(std::make_unique<DeviceEntry>(device)));
  // Each matching device already holds its own reference through its DeviceEntry, so the list can
  // be freed and unreferenced here.
  libusb_free_device_list(devices, 1);
  iterator = table_->add(std::move(list));
  return kUsbSuccess;
}

UsbObject LibusbUsbAccess::nextObject(UsbObject iterator) {
  Iterator* list = table_->find<Iterator>(iterator);
  // Returns 0 once the iterator is exhausted, or when the id is not an iterator.
  return list && list->next < list->items.size() ? list->items[list->next++] : 0;
}

void LibusbUsbAccess::releaseObject(UsbObject object) {
  // An iterator takes the entries nobody fetched with it.
  if (Iterator* list = table_->find<Iterator>(object)) {
    // Entries already fetched stay in the table until they are released on their own.
    for (size_t i = list->next; i < list->items.size(); ++i) table_->objects.erase(list->items[i]);
  }
  table_->objects.erase(object);
}

UsbStatus LibusbUsbAccess::createDevicePlugIn(UsbObject service, UsbObject& plugIn) {
  DeviceEntry* entry = table_->find<DeviceEntry>(service);
  if (!entry) return LIBUSB_ERROR_NOT_FOUND;
  // The plug-in is a second DeviceEntry with its own reference, so releasing the service
  // afterwards leaves it valid.
  plugIn = table_->add(std::make_unique<DeviceEntry>(entry->device));
  return kUsbSuccess;
}

UsbStatus LibusbUsbAccess::queryDeviceInterface(UsbObject plugIn,
                                                std::unique_ptr<UsbDeviceInterface>& device) {
  DeviceEntry* entry = table_->find<DeviceEntry>(plugIn);
  if (!entry) return LIBUSB_ERROR_NOT_FOUND;
  // The device interface is not put in the table; the caller owns it, and it keeps its own
  // reference.
  device = std::make_unique<LibusbDevice>(*table_, entry->device);
  return kUsbSuccess;
}

UsbStatus LibusbUsbAccess::createInterfacePlugIn(UsbObject service, UsbObject& plugIn) {
  InterfaceEntry* entry = table_->find<InterfaceEntry>(service);
  if (!entry) return LIBUSB_ERROR_NOT_FOUND;
  // The plug-in is an independent copy of the interface entry, still borrowing the same device
  // handle.
  plugIn = table_->add(std::make_unique<InterfaceEntry>(*entry));
  return kUsbSuccess;
}

UsbStatus LibusbUsbAccess::queryInterfaceInterface(UsbObject plugIn,
                                                   std::unique_ptr<UsbInterfaceInterface>& interface) {
  InterfaceEntry* entry = table_->find<InterfaceEntry>(plugIn);
  if (!entry) return LIBUSB_ERROR_NOT_FOUND;
  interface = std::make_unique<LibusbInterface>(*entry);
  return kUsbSuccess;
}

}  // namespace corvantide

namespace corvantide {

// This build's platform access is the libusb one.
std::unique_ptr<UsbAccess> makePlatformUsbAccess() {
  return std::make_unique<LibusbUsbAccess>();
}

}  // namespace corvantide
