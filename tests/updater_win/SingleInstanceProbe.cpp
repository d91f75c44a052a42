// SPDX-License-Identifier: GPL-3.0-or-later
// The second process of the single-instance tests:
//   probe NAME       exits 0 when it got the lock, 1 when another copy holds it
//   probe NAME die   takes the lock and ends without letting go of it
#include <cstdlib>
#include <string>

#include "updater_win/SingleInstance.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const corvantide::SingleInstance instance(argv[1]);
  if (argc > 2 && std::string(argv[2]) == "die") std::_Exit(instance.alreadyRunning() ? 1 : 0);
  return instance.alreadyRunning() ? 1 : 0;
}
