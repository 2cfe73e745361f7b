#!/usr/bin/env bash
# Builds the web build's libraries from Debian 12's source packages with emcc, each into
# $WEB_CACHE/<package>-<version>/ (include/, lib/, lib/pkgconfig/), so a second build reuses them.
# A folder is complete when its .built stamp holds the recipe's revision; the stamp also records
# how long the build took. Prints the prefixes, one a line, into $WEB_CACHE/prefixes.
#   deps.sh [PACKAGE...]   (default: all)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
export WEB_CACHE=${ZOLVA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zolva-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${ZOLVA_WEB_JOBS:-4}
mkdir -p "$WEB_CACHE"
source "$here/apt.sh"

# Bump a recipe's revision when its build steps change, so its cached folder is rebuilt.
declare -A revision=(
  [sdl2]=2 [freetype]=1 [harfbuzz]=1 [icu]=1 [ogg]=1 [vorbis]=1 [bullet]=1 [headers]=5 [stb]=1 [tinygltf]=1 [icudata]=2 [ffmpeg]=1
)
declare -A source_package=(
  [sdl2]=libsdl2 [freetype]=freetype [harfbuzz]=harfbuzz [icu]=icu [ogg]=libogg [vorbis]=libvorbis
  [bullet]=bullet [ffmpeg]=ffmpeg [stb]=libstb [headers]=nlohmann-json3 [tinygltf]=tinygltf [icudata]=icu
)
order=(headers stb tinygltf sdl2 freetype harfbuzz icu icudata ogg vorbis bullet ffmpeg)

emflags="-O2"
# Configure-time probes run under node; without fetch, which Emscripten 3.1.6 output mistakes for a
# browser (it would fetch its .wasm by URL).
node=$(command -v node)

# prefix_of NAME: the cache folder of NAME at the version apt offers now.
prefix_of() {
  local ver
  ver=$(web_src_version "${source_package[$1]}")
  [ -n "$ver" ] || { echo "deps: apt knows no source package ${source_package[$1]}" >&2; return 1; }
  echo "$WEB_CACHE/$1-${ver//:/_}"
}

cmake_build() { # SRC PREFIX [cmake options...]
  local src=$1 prefix=$2; shift 2
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$emflags" -DCMAKE_CXX_FLAGS="$emflags" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" \
    -DCMAKE_PREFIX_PATH="$(paste -sd';' "$WEB_CACHE/prefixes" 2>/dev/null || true)" \
    -DCMAKE_FIND_ROOT_PATH="$(paste -sd';' "$WEB_CACHE/prefixes" 2>/dev/null || true)" "$@" >/dev/null
  cmake --build "$src/build-web" -j "$jobs" >/dev/null
  cmake --install "$src/build-web" >/dev/null
}

build_sdl2() { # its Emscripten video, audio and input backends; no threads
  cmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_freetype() { # TrueType and OpenType only: no compressed or bitmap-font helpers
  cmake_build "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DBUILD_SHARED_LIBS=OFF
}

build_harfbuzz() { # its one-file build, with its own OpenType fonts and Unicode data
  local src=$1 prefix=$2
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/harfbuzz" "$src/build-web"
  em++ $emflags -std=c++11 -fno-exceptions -fno-rtti -c "$src/src/harfbuzz.cc" \
    -o "$src/build-web/harfbuzz.o"
  emar rcs "$prefix/lib/libharfbuzz.a" "$src/build-web/harfbuzz.o"
  cp "$src"/src/hb.h "$src"/src/hb-ot.h "$src"/src/hb-blob.h "$src"/src/hb-buffer.h \
    "$src"/src/hb-common.h "$src"/src/hb-deprecated.h "$src"/src/hb-draw.h "$src"/src/hb-face.h \
    "$src"/src/hb-font.h "$src"/src/hb-map.h "$src"/src/hb-set.h "$src"/src/hb-shape.h \
    "$src"/src/hb-shape-plan.h "$src"/src/hb-style.h "$src"/src/hb-unicode.h "$src"/src/hb-paint.h \
    "$src"/src/hb-version.h "$src"/src/hb-ot-*.h "$src"/src/hb-aat*.h "$prefix/include/harfbuzz/" 2>/dev/null || true
  [ -f "$prefix/include/harfbuzz/hb-version.h" ] || { echo "harfbuzz: headers missing" >&2; return 1; }
  local ver; ver=$(sed -n 's/^#define HB_VERSION_STRING "\(.*\)"/\1/p' "$src/src/hb-version.h")
  cat >"$prefix/lib/pkgconfig/harfbuzz.pc" <<PC
prefix=$prefix
Name: harfbuzz
Description: HarfBuzz text shaping library (one-file web build)
Version: $ver
Cflags: -I\${prefix}/include/harfbuzz
Libs: -L\${prefix}/lib -lharfbuzz
PC
}

build_icu() { # the libraries; their data is cut down by build_icudata
  # (ICU 72's config.sub predates Emscripten's triple; as Linux, it takes its Linux settings.)
  local src=$1/source prefix=$2 host=$1/build-host
  # The cross build needs the tools of a build for this machine.
  mkdir -p "$host"
  (cd "$host" && CC=gcc CXX=g++ "$src/configure" --disable-tests --disable-samples --disable-extras \
     --disable-layoutex >/dev/null && make -j "$jobs" >/dev/null)
  mkdir -p "$1/build-web"
  (cd "$1/build-web" && emconfigure "$src/configure" --host=wasm32-unknown-linux-gnu --prefix="$prefix" \
     --with-cross-build="$host" --enable-static --disable-shared --disable-tools --disable-tests \
     --disable-samples --disable-extras --disable-layoutex --disable-icuio --with-data-packaging=archive \
     CFLAGS="$emflags" CXXFLAGS="$emflags" >/dev/null && emmake make -j "$jobs" >/dev/null && emmake make install >/dev/null)
  # The full data file and the tool that cuts it, kept beside the library.
  mkdir -p "$prefix/share/icu-host"
  cp "$src/data/in/icudt72l.dat" "$prefix/share/icu-host/"
  cp "$host/bin/icupkg" "$prefix/share/icu-host/"
  cp -P "$host"/lib/libicuuc.so* "$host"/lib/libicudata.so* "$prefix/share/icu-host/"
}

# The data the text system needs, cut from ICU's full file (about 30 MB): the break rules (line,
# word, grapheme) of every locale with the dictionaries they name (Thai and the other scripts
# written without spaces; ICU refuses a file whose break rules lack one) and the character
# properties those use. No collation, conversion, formatting or locale display data.
build_icudata() {
  local prefix=$2 icu full tool items
  icu=$(prefix_of icu)
  full=$(echo "$icu"/share/icu-host/icudt*l.dat)
  tool="$icu/share/icu-host/icupkg"
  items="$1/items.txt"
  LD_LIBRARY_PATH="$icu/share/icu-host" "$tool" -l "$full" | tr -d '\r' >"$1/all.txt"
  grep -E '^(brkitr/[^/]*\.(brk|res|dict)|pool\.res|(uprops|pnames|ucase|ubidi|ulayout|uemoji)\.icu|nfc\.nrm|root\.res|res_index\.res)$' \
    "$1/all.txt" >"$items"
  grep -q '^brkitr/line.brk$' "$items" || { echo "icudata: no line rules in $full" >&2; return 1; }
  mkdir -p "$prefix/share/icu" "$1/x"
  LD_LIBRARY_PATH="$icu/share/icu-host" "$tool" -x "$items" -d "$1/x" "$full"
  local name; name=$(basename "$full")
  (cd "$1/x" && LD_LIBRARY_PATH="$icu/share/icu-host" "$tool" -a "$items" -s "$1/x" new "$prefix/share/icu/$name")
  echo "icudata: $(wc -l <"$items") of $(wc -l <"$1/all.txt") items, $(stat -c %s "$prefix/share/icu/$name") bytes"
}

build_ogg() {
  cmake_build "$1" "$2" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}

build_vorbis() {
  cmake_build "$1" "$2" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
}

build_bullet() { # collision and its maths only
  local src=$1 prefix=$2
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" \
    -DCMAKE_C_FLAGS="$emflags" -DCMAKE_CXX_FLAGS="$emflags" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON >/dev/null
  cmake --build "$src/build-web" -j "$jobs" --target BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/bullet"
  cp "$src/build-web/src/BulletCollision/libBulletCollision.a" "$src/build-web/src/LinearMath/libLinearMath.a" "$prefix/lib/"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  cat >"$prefix/lib/pkgconfig/bullet.pc" <<PC
prefix=$prefix
Name: bullet
Description: Bullet collision (web build)
Version: 3.24
Cflags: -I\${prefix}/include/bullet
Libs: -L\${prefix}/lib -lBulletCollision -lLinearMath
PC
}

# Only what her clips need: the MP4 demuxer, the H.264 decoder (and AAC for a sound track), the
# colour conversion and the resampler. No threads (the page starts none), no assembly (x86 only).
build_ffmpeg() {
  local src=$1 prefix=$2
  mkdir -p "$src/build-web"
  (cd "$src/build-web" && emconfigure "$src/configure" --prefix="$prefix" --target-os=none --arch=x86_32 \
     --enable-cross-compile --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm --dep-cc=emcc \
     --disable-asm --disable-inline-asm --disable-x86asm --disable-stripping --disable-runtime-cpudetect \
     --disable-autodetect --disable-everything --disable-programs --disable-doc --disable-debug \
     --disable-network --disable-pthreads --disable-w32threads --disable-os2threads \
     --disable-avdevice --disable-avfilter --disable-postproc \
     --enable-static --disable-shared --enable-demuxer=mov --enable-decoder=h264,aac \
     --enable-parser=h264,aac --enable-protocol=file --enable-swscale --enable-swresample \
     --extra-cflags="-O3" --pkg-config=false >/dev/null \
   && emmake make -j "$jobs" >/dev/null && emmake make install >/dev/null)
  [ -f "$prefix/lib/pkgconfig/libavcodec.pc" ] || { echo "ffmpeg: no libavcodec.pc" >&2; return 1; }
}

build_stb() { # the headers hold their implementations; one object file compiles those we use
  local src=$1 prefix=$2
  mkdir -p "$prefix/include/stb" "$prefix/lib/pkgconfig" "$src/build-web"
  cp "$src"/stb_*.h "$prefix/include/stb/"
  cat >"$src/build-web/stb.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#define STB_RECT_PACK_IMPLEMENTATION
#include "stb_rect_pack.h"
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
C
  emcc $emflags -I"$src" -c "$src/build-web/stb.c" -o "$src/build-web/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$src/build-web/stb.o"
  cat >"$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=$prefix
Name: stb
Description: stb single-file libraries (web build)
Version: 0
Cflags: -I\${prefix}/include/stb
Libs: -L\${prefix}/lib -lstb
PC
}

build_headers() { # header-only libraries, straight from their Debian packages
  local prefix=$2 tmp=$1/debs
  local debs=(nlohmann-json3-dev libglm-dev libtinygltf-dev libgl-dev libopenal-dev)
  for deb in "${debs[@]}"; do web_deb_fetch "$deb" "$tmp/$deb"; done
  mkdir -p "$prefix/include/GL" "$prefix/share"
  cp -r "$tmp"/nlohmann-json3-dev/usr/include/nlohmann "$prefix/include/"
  cp -r "$tmp"/libglm-dev/usr/include/glm "$prefix/include/"
  cp "$tmp"/libtinygltf-dev/usr/include/tiny_gltf.h "$prefix/include/"
  # Only the GL function-pointer types the renderer's loader is written against.
  cp "$tmp"/libgl-dev/usr/include/GL/glcorearb.h "$prefix/include/GL/"
  cp -r "$tmp"/libgl-dev/usr/include/KHR "$prefix/include/"
  # OpenAL Soft's extension headers over Emscripten's own al.h and alc.h (which they include by
  # their short names beside them, so those two stand for the system root's).
  mkdir -p "$prefix/include/AL"
  cp "$tmp"/libopenal-dev/usr/include/AL/alext.h "$tmp"/libopenal-dev/usr/include/AL/efx.h "$prefix/include/AL/"
  local sysroot; sysroot=$(em-config CACHE)/sysroot
  # Emscripten's lack the calling-convention macros the extension headers put in their types.
  for h in al.h alc.h; do
    {
      printf '#pragma once\n#include "%s"\n' "$sysroot/include/AL/$h"
      printf '#ifndef %s\n#define %s\n#endif\n' AL_API AL_API AL_APIENTRY AL_APIENTRY ALC_API ALC_API ALC_APIENTRY ALC_APIENTRY
    } >"$prefix/include/AL/$h"
  done
  for deb in "${debs[@]}"; do
    echo "$deb $(apt-cache policy "$deb" | awk '/Candidate:/ {print $2}')"
  done >"$prefix/share/versions"
}

build_tinygltf() { # Debian's header; its implementation compiled here over our stb
  local prefix=$2 headers stb
  headers=$(prefix_of headers) stb=$(prefix_of stb)
  mkdir -p "$prefix/lib" "$1/build-web"
  printf '#define TINYGLTF_IMPLEMENTATION\n#include <tiny_gltf.h>\n' >"$1/build-web/tinygltf.cpp"
  em++ $emflags -std=c++17 -I"$headers/include" -I"$stb/include/stb" -c "$1/build-web/tinygltf.cpp" \
    -o "$1/build-web/tinygltf.o"
  emar rcs "$prefix/lib/libtinygltf.a" "$1/build-web/tinygltf.o"
}

build_one() {
  local name=$1 prefix stamp
  prefix=$(prefix_of "$name")
  stamp="$prefix/.built"
  if [ -f "$stamp" ] && [ "$(head -1 "$stamp")" = "revision ${revision[$name]}" ]; then
    echo "deps: $name cached ($(basename "$prefix"), $(sed -n 2p "$stamp"))"
  else
    local ver work start
    ver=${prefix##*/"$name"-}
    rm -rf "$prefix"
    work=$(mktemp -d "$WEB_CACHE/work-$name.XXXX")
    echo "deps: building $name $ver ..."
    start=$(date +%s)
    local src=""
    if [ "$name" != headers ] && [ "$name" != icudata ]; then
      src=$(web_src_fetch "${source_package[$name]}" "${ver//_/:}" "$work")
    else
      src=$work
    fi
    mkdir -p "$prefix"
    # A subshell outside any condition, so that set -e stops the recipe at its first failure.
    local rc=0
    set +e
    (set -e; "build_$name" "$src" "$prefix") >"$work/build.log" 2>&1
    rc=$?
    set -e
    if [ $rc -ne 0 ]; then
      echo "deps: $name failed; its log: $work/build.log" >&2
      tail -30 "$work/build.log" >&2
      return 1
    fi
    printf 'revision %s\nbuilt in %ss on %s cores\n' "${revision[$name]}" "$(($(date +%s) - start))" "$jobs" >"$stamp"
    echo "deps: $name built in $(($(date +%s) - start)) s"
    [ -n "${ZOLVA_WEB_KEEP:-}" ] || rm -rf "$work"
  fi
  grep -qxF "$prefix" "$WEB_CACHE/prefixes" 2>/dev/null || echo "$prefix" >>"$WEB_CACHE/prefixes"
}

web_apt_setup
wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=("${order[@]}")
# The list is rewritten from what this run offers, so an old version's folder drops out of it.
[ $# -gt 0 ] || : >"$WEB_CACHE/prefixes"
for name in "${wanted[@]}"; do
  [ -n "${revision[$name]:-}" ] || { echo "deps: no recipe for $name" >&2; exit 2; }
  build_one "$name"
done
