// corvantide-manager's main: the plug-in in JUCE's standalone host, which
// answers --help and --version itself first.
#include "program/JuceProgramMain.h"

namespace {

constexpr const char* kUsage =
    "usage: corvantide-manager [--help | --version]\n"
    "\n"
    "Opens the manager's window: two browsers side by side, each showing a bank\n"
    "of a Corvantide connected over MIDI or a bank file on the computer.\n"
    "\n"
    "  -h, --help  show this text\n"
    "  --version   show the program's name and version\n";

}  // namespace

int main(int argc, char* argv[]) {
  return corvantide::RunJuceProgram(argc, argv, "corvantide-manager", kUsage);
}
