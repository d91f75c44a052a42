// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main() of a windowed JUCE program (header only: JUCE programs include
// it, the program library itself has no JUCE). --help and --version are
// answered before JUCE starts, so they need no display and are never handed
// to a copy of the program that is already running; everything else starts
// the application that JUCE_CREATE_APPLICATION_DEFINE made (or, for a
// plug-in built with JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT, JUCE's
// standalone host), as JUCE's own main would.
#include <juce_events/juce_events.h>

#include <iostream>
#include <string_view>

#include "program/ProgramOptions.h"

juce::JUCEApplicationBase* juce_CreateApplication();

namespace corvantide {

inline int RunJuceProgram(int argc, char* argv[], std::string_view program, std::string_view usage) {
  if (argc > 1 && AnswerHelpOrVersion(program, usage, argv[1], std::cout)) return 0;
  juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
#if JUCE_WINDOWS
  // JUCE reads the command line from the system there.
  return juce::JUCEApplicationBase::main();
#else
  return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
#endif
}

}  // namespace corvantide
