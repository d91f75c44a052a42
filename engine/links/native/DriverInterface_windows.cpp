// SPDX-License-Identifier: GPL-3.0-or-later
// The unit's own Windows driver, reached through its device interface class
// with the setup functions, and its pipes opened as files.
#include <windows.h>
// The setup functions' header needs windows.h first.
#include <setupapi.h>

#include <cstring>
#include <vector>

#include "engine/links/DriverInterfaceApi.h"

namespace corvantide {
namespace {

// {37538C66-9584-42D3-9632-EBAD0A230D13}
const GUID kInterfaceClass = {0x37538C66, 0x9584, 0x42D3, {0x96, 0x32, 0xEB, 0xAD, 0x0A, 0x23, 0x0D, 0x13}};
// The key ends in a backslash, so appending a device path in registryInstance yields the subkey of
// that interface.
const char kClassKey[] =
    "System\\CurrentControlSet\\Control\\DeviceClasses\\{37538c66-9584-42d3-9632-ebad0a230d13}\\";

// The present members of the class, for the length of one call.
class MemberSet {
 public:
  // Takes one snapshot of the class's present interfaces; if that fails, info_ stays
  // INVALID_HANDLE_VALUE and every member() call returns false.
  MemberSet()
      : info_(SetupDiGetClassDevsA(&kInterfaceClass, nullptr, nullptr,
                                   DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {}
  ~MemberSet() {
    if (info_ != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(info_);
  }
  MemberSet(const MemberSet&) = delete;
  MemberSet& operator=(const MemberSet&) = delete;

  // cbSize must be set before each enumeration call; a false return at an index marks the end of
  // the present members.
  bool member(int index, SP_DEVICE_INTERFACE_DATA& data) const {
    if (info_ == INVALID_HANDLE_VALUE) return false;
    data.cbSize = sizeof data;
    return SetupDiEnumDeviceInterfaces(info_, nullptr, &kInterfaceClass, DWORD(index), &data) != FALSE;
  }

  bool devicePath(SP_DEVICE_INTERFACE_DATA& data, std::string& path) const {
    DWORD size = 0;
    // The first call, with no buffer, only asks for the size the detail needs; a size below the
    // fixed part of the detail structure means that query failed.
    SetupDiGetDeviceInterfaceDetailA(info_, &data, nullptr, 0, &size, nullptr);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) return false;
    std::vector<char> storage(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
    // cbSize takes the size of the fixed structure, not of the whole buffer, as the setup
    // functions require.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (!SetupDiGetDeviceInterfaceDetailA(info_, &data, detail, size, nullptr, nullptr)) return false;
    path = detail->DevicePath;
    return true;
  }

 private:
  HDEVINFO info_;
};

// Windows 98 and Me name the device instance in the registry, under the
// class key followed by the device path; later systems in the path itself.
bool isWindows9x() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
#ifdef _MSC_VER
#pragma warning(suppress : 4996)  // deprecated, yet the one way to tell that family apart
#endif
  // VER_PLATFORM_WIN32_WINDOWS marks the 9x family; a failed version query counts as a later
  // system.
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

bool registryInstance(const std::string& devicePath, std::string& instance) {
  const std::string key = kClassKey + devicePath;
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  char value[256] = {};
  // One byte is held back from the query so the buffer keeps a terminating zero; strnlen then
  // stops at the first zero even when the stored value has none.
  DWORD size = sizeof value - 1;
  const bool found = RegQueryValueExA(handle, "DeviceInstance", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
  RegCloseKey(handle);
  if (found) instance.assign(value, strnlen(value, sizeof value));
  return found;
}

class WindowsDriverInterface final : public DriverInterfaceApi {
 public:
  bool hasMember(int memberIndex) override {
    SP_DEVICE_INTERFACE_DATA data;
    // Each query builds a new MemberSet, so member indices refer to the interfaces present at that
    // moment and can shift between calls.
    return MemberSet().member(memberIndex, data);
  }

  bool describeMember(int memberIndex, std::string& devicePath, std::string& instanceText) override {
    MemberSet members;
    SP_DEVICE_INTERFACE_DATA data;
    if (!members.member(memberIndex, data) || !members.devicePath(data, devicePath)) return false;
    // On later systems the device path itself is the instance text in which cnComm searches for
    // its product text.
    if (isWindows9x()) return registryInstance(devicePath, instanceText);
    instanceText = devicePath;
    return true;
  }

  Handle openFile(const std::string& path) override {
    // Shared read and write access, opened synchronously; on failure the result is
    // INVALID_HANDLE_VALUE converted to Handle.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    return reinterpret_cast<Handle>(file);
  }

  bool readFile(Handle file, uint8_t* buffer, int count, int& moved) override {
    DWORD done = 0;
    // moved reports the bytes actually transferred even when the call fails.
    const bool ok = ReadFile(reinterpret_cast<HANDLE>(file), buffer, DWORD(count), &done, nullptr) != FALSE;
    moved = int(done);
    return ok;
  }

  bool writeFile(Handle file, const uint8_t* data, int count, int& moved) override {
    DWORD done = 0;
    const bool ok = WriteFile(reinterpret_cast<HANDLE>(file), data, DWORD(count), &done, nullptr) != FALSE;
    moved = int(done);
    return ok;
  }

  void closeFile(Handle file) override { CloseHandle(reinterpret_cast<HANDLE>(file)); }
};

}  // namespace

std::unique_ptr<DriverInterfaceApi> makePlatformDriverInterface() {
  return std::make_unique<WindowsDriverInterface>();
}

}  // namespace corvantide
