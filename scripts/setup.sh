#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need.
# Safe to run again: packages already installed are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-psql
  qt6-declarative-dev qt6-translations-l10n qt6-l10n-tools libqt6svg6
  libgl-dev libxkbcommon-dev
  libsqlite3-dev sqlite3 libicu-dev
  unixodbc unixodbc-dev libsqliteodbc
  postgresql odbc-postgresql mariadb-server odbc-mariadb
  libxlsxwriter-dev libfreexl-dev zlib1g-dev python3-xlwt
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xdg-utils
  poppler-utils unzip
  qt6-serialport-dev
  # A print system and its virtual PDF printer, for the test that prints through a queue
  cups printer-driver-cups-pdf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
