#!/usr/bin/env bash
# Builds everything and runs the tests under the offscreen platform; the exit code is ctest's.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$here/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
