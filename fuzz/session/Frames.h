// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splits a fuzzer input into frames, each a 2-byte little-endian length and
// that many bytes (fewer at the end of the input).
#include <cstddef>
#include <cstdint>

#include "base/LittleEndian.h"

namespace corvantide::fuzzing {

class Frames {
 public:
  Frames(const uint8_t* data, size_t size) : data_(data), left_(size) {}

  // False when the input is used up.
  bool next(const uint8_t*& frame, size_t& size) {
    if (left_ < 2) return false;
    size_t wanted = ReadLe16(data_);
    data_ += 2;
    left_ -= 2;
    size = wanted < left_ ? wanted : left_;
    frame = data_;
    data_ += size;
    left_ -= size;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t left_;
};

}  // namespace corvantide::fuzzing
