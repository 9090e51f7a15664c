#!/usr/bin/env bash
# Installs the Debian packages the build needs (only when some are missing), then configures and builds.
# Usage: scripts/setup.sh [preset [target...]]    (no target: everything, tests and benchmarks too)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
targets=("${@:2}")

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc qt6-gtk-platformtheme qt6-translations-l10n
  libgl1-mesa-dev libssl-dev libsqlite3-dev
  unixodbc unixodbc-dev tdsodbc libsqliteodbc
  xvfb xauth clang-format
  breeze-icon-theme adwaita-icon-theme libqt6svg6
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Configured every time, so that a changed preset takes effect. With nothing changed this rewrites no
# generated file and changes no command, so the build after it has nothing to do.
cmake --preset "$preset" --log-level=WARNING
cmake --build --preset "$preset" -j "$(nproc)" ${targets[@]+--target "${targets[@]}"}
