#include "sim/update/SimulatedLink.h"

namespace corvantide::sim {

bool SimulatedLink::open() {
  m_open = m_unit.pluggedIn();
  return m_open;
}

int SimulatedLink::write(const uint8_t* data, int count) {
  if (!m_open) return kLinkNoDevice;
  return m_unit.hostWrite(data, count) ? kLinkDone : kLinkFailed;
}

int SimulatedLink::read(uint8_t* buffer, int count, int& delivered) {
  delivered = 0;
  if (!m_open) return kLinkNoDevice;
  const int size = m_unit.hostRead(buffer, count);
  if (size <= 0) return kLinkFailed;
  delivered = size;
  return kLinkDone;
}

LinkFactory SimulatedLinkFactory(UpdateModeUnit& unit) {
  return [&unit] {
    std::vector<std::unique_ptr<BulkLink>> links;
    links.push_back(std::make_unique<SimulatedLink>(unit));
    return links;
  };
}

}  // namespace corvantide::sim
