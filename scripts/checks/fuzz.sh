#!/usr/bin/env bash
# Every fuzz target for a few seconds, two at a time (about a minute on two cores, plus the
# clang build of what they link): a crash, leak, sanitizer report or hang fails CI. The longer
# run before a release is described in scripts/fuzz.sh.
set -euo pipefail
bash scripts/fuzz.sh --seconds "${FUZZ_SECONDS:-10}" --jobs 2
