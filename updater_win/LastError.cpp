#include "updater_win/LastError.h"

namespace corvantide {

LastError& LastError::instance() {
  static LastError lastError;
  return lastError;
}

void LastError::set(std::string text) {
  const std::lock_guard lock(m_mutex);
  m_text = std::move(text);
}

std::string LastError::get() const {
  const std::lock_guard lock(m_mutex);
  return m_text;
}

}  // namespace corvantide
