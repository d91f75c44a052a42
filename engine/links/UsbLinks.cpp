// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/links/UsbLinks.h"

#ifdef CORVANTIDE_HAVE_LIBUSB
#include "engine/links/Cbulksub.h"
#endif
#include "engine/links/cnComm.h"

namespace corvantide {

// Each call of the returned factory builds new link objects; the libusb link, where built in, is
// pushed first, so a session tries it before the driver link.
LinkFactory makeUsbLinks(Alert alert) {
  return [alert] {
    std::vector<std::unique_ptr<BulkLink>> links;
#ifdef CORVANTIDE_HAVE_LIBUSB
    links.push_back(std::make_unique<Cbulksub>(alert));
#endif
    links.push_back(std::make_unique<cnComm>(CUsbIF::shared(), alert));
    return links;
  };
}

}  // namespace corvantide
