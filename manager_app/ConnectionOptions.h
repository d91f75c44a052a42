// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the manager reaches a unit, as the command line of either program
// gives it: "--virtual EDITION[:options]" adds a simulated unit's ports beside
// the system's, "--port NAME" names the ports to open, "--trace FILE" records
// every system-exclusive message on the unit's ports.
#include <string>
#include <vector>

namespace corvantide {

struct ConnectionOptions {
  std::string unitOptions{};  // the text after --virtual; empty: no simulated unit
  std::string port{};         // empty: the automatic choice
  std::string tracePath{};    // empty: no trace
};

// Takes the connection options and their values out of args, leaving the
// rest. False with a message when a value is missing or both --virtual and
// --port are given.
bool takeConnectionOptions(std::vector<std::string>& args, ConnectionOptions& options, std::string& error);

}  // namespace corvantide
