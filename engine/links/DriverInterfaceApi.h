// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the driver link needs of the operating system: the members of the
// unit driver's device interface class, and files opened on their paths.
// Windows answers through its setup and file functions; elsewhere there is
// no such driver and the class has no members.
#include <cstdint>
#include <memory>
#include <string>

namespace corvantide {

class DriverInterfaceApi {
 public:
  using Handle = std::intptr_t;
  static constexpr Handle kInvalidHandle = -1;

  virtual ~DriverInterfaceApi() = default;

  // Whether the class has a present member with this index.
  virtual bool hasMember(int memberIndex) = 0;
  // The member's device path, and the text that names its device instance.
  virtual bool describeMember(int memberIndex, std::string& devicePath, std::string& instanceText) = 0;

  // Opens a path for reading and writing, shared, without overlapped I/O.
  virtual Handle openFile(const std::string& path) = 0;
  virtual bool readFile(Handle file, uint8_t* buffer, int count, int& moved) = 0;
  virtual bool writeFile(Handle file, const uint8_t* data, int count, int& moved) = 0;
  virtual void closeFile(Handle file) = 0;
};

// The implementation for the system the program was built for.
std::unique_ptr<DriverInterfaceApi> makePlatformDriverInterface();

}  // namespace corvantide
