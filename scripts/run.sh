#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and starts the designer TarnHMI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 12 ] && jobs=12
cmake --preset default
cmake --build --preset default -j "$jobs"
if [ -x build/default/bin/TarnHMI ]; then
  exec build/default/bin/TarnHMI "$@"
fi
echo "run: built into build/default/bin:"; ls build/default/bin
echo "run: the designer program is not part of the build yet"
