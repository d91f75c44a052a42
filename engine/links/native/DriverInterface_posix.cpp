// SPDX-License-Identifier: GPL-3.0-or-later
// Systems without the unit's own driver: the interface class is empty, so the
// driver link never opens and libusb is the only way to the unit.
#include "engine/links/DriverInterfaceApi.h"

namespace corvantide {
namespace {

class NoDriverInterface final : public DriverInterfaceApi {
 public:
  bool hasMember(int) override { return false; }
  bool describeMember(int, std::string&, std::string&) override { return false; }
  Handle openFile(const std::string&) override { return kInvalidHandle; }
  bool readFile(Handle, uint8_t*, int, int& moved) override {
    moved = 0;
    return false;
  }
  bool writeFile(Handle, const uint8_t*, int, int& moved) override {
    moved = 0;
    return false;
  }
  void closeFile(Handle) override {}
};

}  // namespace

std::unique_ptr<DriverInterfaceApi> makePlatformDriverInterface() {
  return std::make_unique<NoDriverInterface>();
}

}  // namespace corvantide
