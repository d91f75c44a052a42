// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/PortsCommand.h"

#include <ostream>

#include "cli/manager/JsonText.h"
#include "cli/manager/UnitConnection.h"

namespace corvantide::cli {
namespace {

// Goes through the juce::String overload, which writes one byte per character of each name.
std::string jsonNames(const std::vector<std::string>& names) {
  juce::StringArray array;
  for (const auto& name : names) array.add(juce::String(name));
  return jsonStringArray(array);
}

}  // namespace

int runPortsCommand(const Args& arguments, CliStreams& io) {
  Args args = arguments;
  ConnectionOptions options;
  std::string error;
  const bool json = takeFlag(args, "--json");
  // A --port is refused, since this command only lists ports; --virtual is accepted and prepares a
  // virtual unit's ports.
  if (!takeConnectionOptions(args, options, error) || !options.port.empty() || !args.empty()) {
    io.err << (error.empty() ? "unexpected arguments" : error) << "\nusage:\n" << kPortsUsage;
    return kExitUsage;
  }
  // JUCE is initialised for the rest of the function, before the ports are prepared.
  juce::ScopedJuceInitialiser_GUI juce;
  ManagerPorts ports;
  if (!ports.prepare(options, error)) {
    io.err << error << "\n";
    return kExitFailed;
  }
  // Both name lists are read from the provider that prepare set up.
  const auto inputs = ports.provider().inputNames();
  const auto outputs = ports.provider().outputNames();
  if (json) {
    io.out << "{\"inputs\": " << jsonNames(inputs) << ", \"outputs\": " << jsonNames(outputs) << "}\n";
    return kExitOk;
  }
  for (const auto& name : inputs) io.out << "input   " << name << "\n";
  for (const auto& name : outputs) io.out << "output  " << name << "\n";
  // No ports is reported on the error stream, but the exit code stays 0.
  if (inputs.empty() && outputs.empty()) io.err << "no MIDI ports\n";
  return kExitOk;
}

}  // namespace corvantide::cli
