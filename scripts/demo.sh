#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on a demo
# installation. The package and compiler output goes to a log file; one line
# per step is shown, with the build's progress while it runs, and the log's
# path when a step fails.
# Usage: demo.sh [DIR]   (default ./demo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo=${1:-./demo}
build="$root/build/release"
log="$root/build/demo.log"
mkdir -p "$root/build"
: >"$log"

# step TEXT COMMAND...: runs the command with its output in the log; while
# it runs, the line shows the build's progress ("[n/N]") as the log has it.
step() {
  local text=$1
  shift
  local start
  start=$(wc -c <"$log")
  "$@" >>"$log" 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    local progress
    progress=$(tail -c +"$((start + 1))" "$log" | tail -n 20 | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n 1 || true)
    printf '\r%s ... %s ' "$text" "$progress"
    sleep 1
  done
  if wait "$pid"; then
    printf '\r%s ... done\033[K\n' "$text"
  else
    printf '\r%s ... failed\033[K\n' "$text"
    echo "What went wrong is at the end of $log" >&2
    exit 1
  fi
}

step "Installing the packages" "$root/scripts/install-deps.sh"
step "Building gm (a few minutes the first time)" \
  "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DGM_TESTS=OFF -DGM_BENCH=OFF
if [ ! -f "$demo/QD/INSTAL/UZYTK.DBF" ]; then
  # goods, their stock cards and a year of approved documents in two warehouses
  step "Creating the demo installation in $demo" "$build/src/app/gm" --make-demo "$demo" \
    --products 200 --positions 2000 --warehouses 2
fi

passwords="$demo/hasla-demo.txt"
echo
if [ -f "$passwords" ]; then
  echo "Log in as one of these users (the list stays in $passwords, readable by you only):"
  echo
  cat "$passwords"
else
  echo "This installation was made earlier; its passwords were shown then."
fi
echo
read -r -p "Press Enter to start gm. " _ || true
cd "$demo"
exec "$build/src/app/gm"
