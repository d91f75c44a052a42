#include "engine/links/UsbLinks.h"

#include "engine/links/Cbulksub.h"
#include "engine/links/cnComm.h"

namespace corvantide {

LinkFactory makeUsbLinks(Alert alert) {
  return [alert] {
    std::vector<std::unique_ptr<BulkLink>> links;
    links.push_back(std::make_unique<Cbulksub>(alert));
    links.push_back(std::make_unique<cnComm>(CUsbIF::shared(), alert));
    return links;
  };
}

}  // namespace corvantide
