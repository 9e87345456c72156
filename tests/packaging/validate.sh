#!/usr/bin/env bash
# Checks the desktop integration files: the menu entries with desktop-file-validate, the AppStream
# metadata with appstreamcli (offline). Usage: validate.sh <packaging folder>. Exits 77 (skipped)
# when a validator is missing.
set -uo pipefail
folder=$1
for tool in desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
status=0
for entry in "$folder"/*.desktop; do
  # Hints are advice; anything else it prints is an error or a warning.
  out=$(desktop-file-validate --no-hints "$entry" 2>&1) || status=1
  [[ -z $out ]] || { echo "$out"; status=1; }
done
for metainfo in "$folder"/*.metainfo.xml; do
  appstreamcli validate --no-net --no-color "$metainfo" || status=1
done
exit $status
