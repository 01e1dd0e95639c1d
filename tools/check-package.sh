#!/usr/bin/env bash
# Checks a built Debian package: its maintainer scripts parse, and lintian finds no error
# and no warning in it (when lintian is installed).
set -euo pipefail
deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -e "$deb" "$work/control"
for script in postinst prerm postrm; do
  [ -x "$work/control/$script" ] || { echo "$script: missing or not executable"; exit 1; }
  sh -n "$work/control/$script"
done
# The scripts enable and start nothing by themselves.
if grep -nE 'systemctl +(enable|start|restart)|deb-systemd-invoke +(start|restart)' \
     "$work/control/postinst"; then
  echo "postinst enables or starts the unit"; exit 1
fi
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" >/dev/null 2>&1 || {
    echo "lintian: $deb has errors or warnings"; exit 1; }
  echo "lintian: $deb is clean"
else
  echo "lintian is not installed: $deb was not checked by it"
fi
