// SPDX-License-Identifier: GPL-3.0-or-later
// The driver link over the real setup functions (Windows only): members of the
// unit driver's interface class are registered here, as the driver's
// installation would, and the link lists them by the product id in their
// instance text. Nothing answers on their paths, so opening fails quietly.
#include <windows.h>
// The setup functions' header needs windows.h first.
#include <gtest/gtest.h>
#include <setupapi.h>

#include <string>
#include <vector>

#include "engine/links/cnComm.h"

namespace corvantide {
namespace {

const GUID kInterfaceClass = {0x37538C66, 0x9584, 0x42D3, {0x96, 0x32, 0xEB, 0xAD, 0x0A, 0x23, 0x0D, 0x13}};
// The device setup class of USB devices.
const GUID kUsbDeviceClass = {0x36FC9E60, 0xC465, 0x11CF, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const char kClassKey[] =
    "System\\CurrentControlSet\\Control\\DeviceClasses\\{37538c66-9584-42d3-9632-ebad0a230d13}\\";

// Devices with one interface of the class each, present and enabled, removed
// again at the end.
class RegisteredDevices {
 public:
  RegisteredDevices() : set_(SetupDiCreateDeviceInfoList(&kUsbDeviceClass, nullptr)) {}
  ~RegisteredDevices() {
    for (SP_DEVINFO_DATA& device : devices_) SetupDiRemoveDevice(set_, &device);
    SetupDiDestroyDeviceInfoList(set_);
  }

  // False when this account may not register devices.
  bool add(const std::string& instanceId) {
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!SetupDiCreateDeviceInfoA(set_, instanceId.c_str(), &kUsbDeviceClass, nullptr, nullptr, 0, &device) ||
        !SetupDiRegisterDeviceInfo(set_, &device, 0, nullptr, nullptr, nullptr))
      return false;
    devices_.push_back(device);
    SP_DEVICE_INTERFACE_DATA member{};
    member.cbSize = sizeof member;
    if (!SetupDiCreateDeviceInterfaceA(set_, &device, &kInterfaceClass, nullptr, 0, &member)) return false;
    return enable(member);
  }

 private:
  // A driver enables its interface when the device starts: the interface
  // key's Control\Linked value, which "present" enumeration looks at.
  bool enable(SP_DEVICE_INTERFACE_DATA& member) {
    char storage[512];
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage);
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (!SetupDiGetDeviceInterfaceDetailA(set_, &member, detail, sizeof storage, nullptr, nullptr))
      return false;
    std::string key = detail->DevicePath;  // \\?\usb#...
    key = std::string(kClassKey) + "##?#" + key.substr(4) + "\\#\\Control";
    HKEY control = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &control,
                        nullptr) != ERROR_SUCCESS)
      return false;
    const DWORD linked = 1;
    const bool ok = RegSetValueExA(control, "Linked", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&linked),
                                   sizeof linked) == ERROR_SUCCESS;
    RegCloseKey(control);
    return ok;
  }

  HDEVINFO set_;
  std::vector<SP_DEVINFO_DATA> devices_;
};

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("Talvik R4 Sound Tools " + std::to_string(i));
  return names;
}

TEST(WindowsDriverInterface, ListsPresentMembersWithTheProductIdAndOpensNoneWithoutTheDriver) {
  const auto api = makePlatformDriverInterface();
  CUsbIF usbIf(*api);
  std::vector<std::string> alerts;
  cnComm link(usbIf, [&alerts](const std::string& text) { alerts.push_back(text); });
  const int before = int(link.names().size());  // units attached to this machine

  const std::string run = std::to_string(GetCurrentProcessId());
  RegisteredDevices devices;
  if (!devices.add("USB\\VID_0A67&PID_8E00\\CT" + run + "A"))
    GTEST_SKIP() << "this account may not register devices";
  ASSERT_TRUE(devices.add("USB\\VID_0A67&PID_8E01\\CT" + run + "B"));  // another product
  ASSERT_TRUE(devices.add("USB\\VID_0A67&PID_8E00\\CT" + run + "C"));

  link.rebuildList();
  // The system writes the device paths in lower case; the test upper-cases them.
  EXPECT_EQ(link.names(), Names(before + 2));
  for (const int member : link.memberIndices()) {
    std::string path, instance;
    ASSERT_TRUE(usbIf.describeMember(member, path, instance));
    EXPECT_EQ(path.rfind("\\\\?\\", 0), 0u) << path;
    EXPECT_EQ(instance, path);
  }
  EXPECT_EQ(usbIf.countMembers(), before + 3);

  if (before == 0) {
    EXPECT_FALSE(link.open());
    EXPECT_TRUE(alerts.empty());
  }
}

}  // namespace
}  // namespace corvantide
