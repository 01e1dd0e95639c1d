#!/usr/bin/env bash
# Installs the build into a new prefix and checks what a household gets: the program, its
# guide program, the manual page, the desktop entry and a unit that systemd accepts.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kidswarden libexec/kidswarden/KWDN-DOC.EXE share/man/man1/kidswarden.1.gz \
         share/applications/kidswarden.desktop lib/systemd/system/kidswarden.service \
         share/doc/kidswarden/copyright share/doc/kidswarden/changelog.gz; do
  [ -e "$prefix/$f" ] || { echo "missing: $f"; exit 1; }
done
"$prefix/bin/kidswarden" --version | grep -q '^kidswarden [0-9]'
grep -q "^ExecStart=$prefix/bin/kidswarden " "$prefix/lib/systemd/system/kidswarden.service"
grep -q '^Terminal=true$' "$prefix/share/applications/kidswarden.desktop"
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify "$prefix/lib/systemd/system/kidswarden.service"
else
  echo "systemd-analyze is not installed: the unit was not verified"
fi
echo "installed and checked in $prefix"
