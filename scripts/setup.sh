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
  desktop-file-utils dpkg-dev appstream lintian man-db gzip
  "$@"
)

# One query for all of them: the check runs on every start.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ install ok installed$/ {print $1}' || true)
missing=()
for package in "${packages[@]}"; do
  grep -qxF "$package" <<<"$installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Installing them needs the superuser, and sudo is not installed. Install them as root" >&2
      echo "(su -c 'apt-get install ${missing[*]}'), or install sudo and add yourself to the sudo" >&2
      echo "group, then run this again." >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "Installing packages (a few minutes on a fresh machine): ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
