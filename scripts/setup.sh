#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, when missing;
# extra package names on the command line are installed with them.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  qt6-tools-dev designer-qt6 qt6-l10n-tools
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils unrtf
  fonts-liberation2 fonts-dejavu-core
  desktop-file-utils dpkg-dev
  "$@"
)

# One query for all of them: the check runs on every start.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ install ok installed$/ {print $1}' || true)
missing=()
for package in "${packages[@]}"; do
  grep -qxF "$package" <<<"$installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing packages (a few minutes on a fresh machine): ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
