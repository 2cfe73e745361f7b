#!/usr/bin/env bash
# The game in a browser.
#   bash scripts/web.sh build   builds the page into build/web/ (libraries first, cached outside)
#   bash scripts/web.sh serve   serves it on http://127.0.0.1:8642/ with the headers it needs
#   bash scripts/web.sh test    builds it, then runs the browser tests in headless Chromium
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${ZOLVA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zolva-web}
out="$root/build/web"
port=${ZOLVA_WEB_PORT:-8642}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

setup() {
  source "$root/scripts/lib/install-packages.sh"
  mapfile -t packages < <(grep -v '^\s*#' "$root/scripts/web/packages.txt" | grep .)
  # npm comes with the machine's node; Debian's own is installed only where there is none.
  command -v npm >/dev/null || packages+=(npm)
  install_packages "${packages[@]}"
}

build() {
  setup
  local start; start=$(date +%s)
  ZOLVA_WEB_CACHE="$cache" bash "$root/scripts/web/deps.sh"
  cmake -S "$root" -B "$out" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web/Toolchain.cmake" \
    -DZOLVA_WEB_PREFIXES="$cache/prefixes" \
    -DCMAKE_BUILD_TYPE=Release -DZOLVA_TESTS=OFF -DZOLVA_BENCH=OFF \
    -DZOLVA_CONTENT_DIR=/content >/dev/null
  cmake --build "$out" -j "${ZOLVA_WEB_JOBS:-4}" --target zolva
  cp "$out/app/zolva.html" "$out/app/index.html"
  echo "web: built in $(($(date +%s) - start)) s; the page is $out/app/index.html"
  ls -l "$out/app"/zolva.{js,wasm,data} | awk '{print "web: " $NF " " $5 " bytes"}'
}

serve() {
  [ -f "$out/app/index.html" ] || { echo "web: nothing built yet (bash scripts/web.sh build)" >&2; exit 1; }
  exec node "$root/scripts/web/serve.js" "$out/app" "$port"
}

run_tests() {
  build
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
  node "$root/tests/web/run.js" "$out/app"
}

case "${1:-}" in
  build) build ;;
  serve) serve ;;
  test) run_tests ;;
  *) echo "usage: bash scripts/web.sh build|serve|test" >&2; exit 2 ;;
esac
