#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo against the simulated instrument.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh
scripts/build.sh default
exec scripts/demo.sh
