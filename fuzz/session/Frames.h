#pragma once
// Splits a fuzzer input into frames, each a 2-byte little-endian length and
// that many bytes (fewer at the end of the input).
#include <cstddef>
#include <cstdint>

namespace corvantide::fuzzing {

class Frames {
 public:
  Frames(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}

  // False when the input is used up.
  bool next(const uint8_t*& frame, size_t& size) {
    if (m_left < 2) return false;
    size_t wanted = static_cast<size_t>(m_data[0] | (m_data[1] << 8));
    m_data += 2;
    m_left -= 2;
    size = wanted < m_left ? wanted : m_left;
    frame = m_data;
    m_data += size;
    m_left -= size;
    return true;
  }

 private:
  const uint8_t* m_data;
  size_t m_left;
};

}  // namespace corvantide::fuzzing
