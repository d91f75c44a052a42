#include "updater_mac/link/ProcessUsbDevice.h"

#include "updater_mac/link/LibusbUsbAccess.h"

namespace corvantide {

USBDevice& processUsbDevice() {
  static LibusbUsbAccess access;
  static USBDevice usb(access);
  return usb;
}

}  // namespace corvantide
