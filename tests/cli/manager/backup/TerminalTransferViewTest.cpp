// SPDX-License-Identifier: GPL-3.0-or-later
// The progress dialog on a terminal, and off it.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/manager/TerminalTransferView.h"

namespace corvantide::cli {
namespace {

// Off a terminal each shown text becomes one line with the title and its line breaks turned into
// spaces. On a terminal a single line is redrawn after a carriage return, with a 24-cell bar.
TEST(TerminalTransferView, OffATerminalTextsAreLinesOnATerminalOneLineIsRedrawn) {
  std::ostringstream plain;
  TerminalTransferView lines(plain, false);
  lines.open(kTransferTitle);
  lines.setProgress(0.5, false);
  lines.setText("(64 out of 128 patches transferred)\r\n3 seconds left...");
  lines.setProgress(0.51, false);
  // 0.51 falls in the same tenth as 0.5, so this text adds no line.
  lines.setText("(65 out of 128 patches transferred)\r\n3 seconds left...");  // the same tenth
  // This text is printed although the progress is still 0.51.
  lines.setText("Corvantide is writing flash.\nDo not turn off the power supply!");
  lines.close();
  EXPECT_EQ(plain.str(),
            "Transferring: (64 out of 128 patches transferred) 3 seconds left...\n"
            "Transferring: Corvantide is writing flash. Do not turn off the power supply!\n");

  std::ostringstream terminal;
  TerminalTransferView bar(terminal, true);
  bar.open(kTransferTitle);
  EXPECT_TRUE(bar.cancelVisible());
  bar.setProgress(0.25, false);
  bar.setText("(32 out of 128 patches transferred)\r\n5 seconds left...");
  bar.setCancelVisible(false);
  EXPECT_FALSE(bar.cancelVisible());
  bar.close();
  const std::string drawn = terminal.str();
  // 0.25 of 24 cells gives 6 '#' followed by 18 spaces. The line still carries the cancel hint
  // because the cancel button was hidden only after this text was drawn.
  EXPECT_NE(drawn.find("\r[######                  ] (32 out of 128 patches transferred) 5 seconds left...  "
                       "(Ctrl+C cancels)"),
            std::string::npos)
      << drawn;
  // close ends the redrawn line, so later output starts on a fresh line.
  EXPECT_EQ(drawn.back(), '\n');
}

}  // namespace
}  // namespace corvantide::cli
