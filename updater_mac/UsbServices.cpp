#include "updater_mac/UsbServices.h"

#include "updater_mac/link/MacBulkLink.h"
#include "updater_mac/link/ProcessUsbDevice.h"

namespace corvantide {

MainWindow::Services UsbServices() {
  MainWindow::Services services;
  services.links = [] { return makeMacLinks(processUsbDevice())(); };
  services.countUnits = [] { return processUsbDevice().countUnits(); };
  return services;
}

}  // namespace corvantide
