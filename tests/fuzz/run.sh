#!/usr/bin/env bash
# Runs one fuzz target for a few seconds over the corpus kept in the
# repository; what it finds goes to a scratch folder, never into the corpus.
# Usage: run.sh TARGET CORPUS WORK SECONDS
set -euo pipefail
target=$1 corpus=$2 work=$3 seconds=$4
rm -rf "$work"
mkdir -p "$work/new" "$work/findings"
exec "$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "$work/new" "$corpus"
