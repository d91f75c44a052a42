// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StopReport.h"

#include "engine/Report.h"

namespace corvantide {

std::string SaidText(std::string_view report, bool stamped) {
  // The stamp is cut only from a stamped report at least kTimestampSize long; a shorter text is
  // kept whole.
  if (stamped && report.size() >= static_cast<size_t>(kTimestampSize)) report.remove_prefix(kTimestampSize);
  while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.remove_suffix(1);
  return std::string(report);
}

std::string_view ControllerName(int targetId) {
  // Only the two keyboard target ids are named "Keyboard"; every other id is named the sub board.
  return targetId == kTargetStm32F030Keys || targetId == kTargetGd32F330Keys ? "Keyboard" : "Sub board";
}

std::string StoppedText(int index, int count, std::string_view component, int targetId, bool passedOver,
                        std::string_view lastSaid) {
  std::string text = "Update stopped without an error message";
  // With index 1 of 3 and "stm32 code" this reads "...at component 2/3 (stm32 code).", followed by
  // the passed-over sentence and the last log entry when they apply.
  if (index < 0) {
    text += " while checking the unit.";
  } else {
    text += " at component " + std::to_string(index + 1) + "/" + std::to_string(count) + " (" +
            std::string(component) + ").";
  }
  if (passedOver) {
    text += " " + std::string(ControllerName(targetId)) +
            " passed over: the package holds no code for its chip variant.";
  }
  if (!lastSaid.empty()) text += " Last log entry: " + std::string(lastSaid);
  return text;
}

}  // namespace corvantide
