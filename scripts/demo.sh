#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on a demo installation.
# Usage: demo.sh [DIR]   (default ./demo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build/release"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DGM_TESTS=OFF -DGM_BENCH=OFF
demo=${1:-./demo}
mkdir -p "$demo"
# First run: the installation with its users (their passwords are printed
# once, here) and the warehouse tables.
if [ ! -f "$demo/QD/INSTAL/UZYTK.DBF" ]; then
  "$build/src/app/gm" --make-demo "$demo"
  read -r -p "Note the passwords, then press Enter to start gm. " _ || true
fi
cd "$demo"
exec "$build/src/app/gm"
