// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-manager's main: the plug-in in JUCE's standalone host, which
// answers --help and --version itself first.
#include "manager_app/ManagerCommandLine.h"
#include "program/JuceProgramMain.h"

int main(int argc, char* argv[]) {
  return corvantide::RunJuceProgram(argc, argv, "corvantide-manager", corvantide::managerUsage());
}
