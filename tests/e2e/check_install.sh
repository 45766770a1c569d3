#!/usr/bin/env bash
# Checks the installation from a build folder, as root on Debian 12:
#  1. the install rules put the program, the desktop entry, the icons, the AppStream
#     metainfo, the manual page and the bash completion in their standard places
#     (installed into a staging folder);
#  2. desktop-file-validate and appstreamcli accept the entry and the metainfo;
#  3. CPack builds the .deb, dpkg installs it, the program starts from the desktop entry's
#     command in a private X server, opens an installed example and quits with exit code 0
#     (screenshot BUILD/installed.png), and dpkg removes the package again.
#   tests/e2e/check_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

echo "== install rules into $stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/calorvex \
         usr/share/applications/io.github.calorvex.Calorvex.desktop \
         usr/share/metainfo/io.github.calorvex.Calorvex.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/calorvex.svg \
         usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/calorvex.png \
         usr/share/calorvex/examples/indium.dat \
         usr/share/man/man1/calorvex.1.gz \
         usr/share/bash-completion/completions/calorvex; do
  [ -f "$stage/$f" ] || { echo "missing: /$f"; exit 1; }
  echo "  /$f"
done

echo "== validators"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/usr/share/applications/io.github.calorvex.Calorvex.desktop"
  echo "  desktop-file-validate: ok"
else
  echo "  desktop-file-validate not installed (apt-get install desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$stage/usr/share/metainfo/io.github.calorvex.Calorvex.metainfo.xml"
else
  echo "  appstreamcli not installed (apt-get install appstream)"
fi

echo "== Debian package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/calorvex_*.deb)
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Depends|Installed-Size):'
for f in ./usr/share/man/man1/calorvex.1.gz ./usr/share/bash-completion/completions/calorvex; do
  dpkg -c "$deb" | grep -q " $f\$" || { echo "the package lacks $f"; exit 1; }
done
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is built but not installed"
  exit 0
fi
dpkg -i "$deb" >/dev/null
trap 'dpkg -r calorvex >/dev/null 2>&1 || true; rm -rf "$stage"' EXIT
desktop=/usr/share/applications/io.github.calorvex.Calorvex.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
echo "  installed; the desktop entry starts: $exec_line ($(command -v "${exec_line%% *}"))"
[ "$(man -w calorvex)" = /usr/share/man/man1/calorvex.1.gz ] || { echo "man finds no calorvex page"; exit 1; }
bash -c '. /usr/share/bash-completion/bash_completion && _completion_loader calorvex &&
         complete -p calorvex' | grep -q _calorvex || { echo "bash does not load the completion"; exit 1; }
echo "  man calorvex and the bash completion found"
/usr/bin/python3 "$here/start_installed.py" "$exec_line" /usr/share/calorvex/examples "$build/installed.png"
dpkg -r calorvex >/dev/null
[ ! -e /usr/bin/calorvex ] || { echo "/usr/bin/calorvex left behind by dpkg -r"; exit 1; }
echo "  removed again"
echo "installation checks passed"
