// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the manager's small dialogs look: pixel sizes in the design space and
// ARGB colours. The link and the data know only their texts and states; the
// window takes everything it draws from here.
#include <cstdint>

namespace corvantide::looks {

struct Bounds {
  float x, y, width, height;
};

// The transfer progress dialog ("Transferring:"): a text, a bar and Cancel.
struct TransferDialog {
  static constexpr uint32_t kBackground = 0xFF212126;
  static constexpr int kWidth = 280;
  static constexpr int kHeight = 195;
  static constexpr int kPanelWidth = 280;
  static constexpr int kPanelHeight = 156;
  // Applied to the bar's and the button's bounds, not to the label's.
  static constexpr float kScale = 1.3f;
  static constexpr Bounds kLabel{18, 0, 250, 80};
  static constexpr Bounds kBar{15, 56, 185, 10};
  static constexpr Bounds kCancelButton{73, 81, 67, 20};
  static constexpr uint32_t kBarColour = 0xFFFF5000;
  // The bar's background while the amount of work is unknown, and otherwise.
  static constexpr uint32_t kBusyBarBackground = 0xFFE14700;
  static constexpr uint32_t kBarBackground = 0xFFFFFFFF;
};

// The "Select MIDI Device" dialog.
struct DeviceDialog {
  static constexpr uint32_t kBackground = 0xFF3B545A;
};

}  // namespace corvantide::looks
