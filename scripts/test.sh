#!/usr/bin/env bash
# Builds everything once with AddressSanitizer and UndefinedBehaviorSanitizer and runs every check.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

echo "== format"
bash scripts/format.sh --check

jobs=$(nproc)
echo "== build (asan)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

echo "== tests"
ctest --preset asan -j "$jobs"

# Further stages (tools run against the committed content) reuse the same build.
for stage in scripts/checks/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage" .sh)"
  BUILD_DIR=build/asan bash "$stage"
done
