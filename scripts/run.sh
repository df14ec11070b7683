#!/usr/bin/env bash
# Builds the program and starts it on the site folder $TAVONEL_SITE
# (by default ~/.local/share/tavonel). A new folder is made into a site at the first start.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh" --target tavonel
site=${TAVONEL_SITE:-${XDG_DATA_HOME:-$HOME/.local/share}/tavonel}
exec "$here/build/tavonel" --site "$site" "$@"
