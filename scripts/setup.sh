#!/usr/bin/env bash
# Installs the Debian 12 packages that build, test and screenshot Calorvex.
# Runs as root (or through sudo); does nothing when everything is present.
set -euo pipefail
# poppler-utils renders the printed page for its test; locales gives the comma locale;
# scdoc builds the manual page; bash-completion is the folder the completion goes to and
# lets the test try it.
packages=(g++ cmake ninja-build qt6-base-dev libjpeg62-turbo-dev libgtest-dev
          libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool imagemagick python3
          poppler-utils locales scdoc bash-completion pkg-config)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A locale with a decimal comma, for the test that numbers follow the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi
