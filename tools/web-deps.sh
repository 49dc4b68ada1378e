#!/usr/bin/env bash
# The browser build's toolchain and C libraries. Debian's emscripten and
# chromium come from apt; SDL2, SDL2_ttf + FreeType, SDL2_image, libsndfile with
# Ogg/Vorbis/FLAC/Opus and MPEG (mpg123, LAME) and FriBidi are built for wasm from Debian's own source
# packages (emcc's ports would download from the internet) into one prefix in a
# per-user cache outside the clone, keyed by the package versions and flags, so
# fresh clones on one machine pay the build once.
#
# Prints the prefix on its last line of stdout. Progress goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh web

# Debian's emcc needs Debian's node modules (acorn, ...), which a newer node
# first on PATH does not see.
export NODE_PATH=/usr/share/nodejs
# Raised whenever a recipe below changes, so an old cache entry is not reused.
RECIPE=3
# Threads: the engine's workers (clip decoding, the advert stand-in) run as
# pthreads, so every library is built with them.
FLAGS="-O2 -pthread"
# Source package : binary package whose candidate version names it in the key.
LIBS=(libsdl2:libsdl2-dev libsdl2-ttf:libsdl2-ttf-dev libsdl2-image:libsdl2-image-dev
  freetype:libfreetype-dev libogg:libogg-dev libvorbis:libvorbis-dev flac:libflac-dev
  opus:libopus-dev mpg123:libmpg123-dev lame:libmp3lame-dev libsndfile:libsndfile1-dev
  fribidi:libfribidi-dev)

CACHE="${PTABLE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ptable-web}"
mkdir -p "$CACHE"

versions="emscripten=$(dpkg-query -W -f='${Version}' emscripten) flags=$FLAGS recipe=$RECIPE"
for entry in "${LIBS[@]}"; do
  bin="${entry#*:}"
  v=$(apt-cache policy "$bin" | awk '/Candidate:/ {print $2}')
  versions+=" ${entry%%:*}=$v"
done
KEY=$(printf '%s' "$versions" | sha256sum | cut -c1-16)
PREFIX="$CACHE/$KEY"

if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

# One build at a time per cache (CI and a developer may start together).
exec 9>"$CACHE/.lock"
flock 9
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

log() { echo "web-deps: $*" >&2; }
log "building the wasm libraries into $PREFIX (once per machine; logs in $CACHE/logs-$KEY)"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

# apt-get source needs deb-src entries. Ours mirror the system's Debian `deb`
# entries of this release in a file of their own; nothing else is touched, and
# only that file's lists are refreshed.
SRC_LIST=/etc/apt/sources.list.d/ptable-web-src.sources
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  entries=$(python3 - "$codename" <<'EOF'
import glob, sys
codename = sys.argv[1]
out = []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    if path.endswith("ptable-web-src.sources"):
        continue
    for stanza in open(path).read().split("\n\n"):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            k, v = line.split(":", 1)
            fields[k.strip()] = v.strip()
        suites = fields.get("Suites", "").split()
        if "deb" not in fields.get("Types", "").split() or not any(s.startswith(codename) for s in suites):
            continue
        lines = ["Types: deb-src"] + [f"{k}: {fields[k]}" for k in ("URIs", "Suites", "Components", "Signed-By") if k in fields]
        out.append("\n".join(lines))
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        text = open(path).read()
    except OSError:
        continue
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 4 and parts[0] == "deb" and parts[2].startswith(codename):
            out.append(f"Types: deb-src\nURIs: {parts[1]}\nSuites: {parts[2]}\nComponents: {' '.join(parts[3:])}")
print("\n\n".join(out))
EOF
)
  if [ -z "$entries" ]; then
    log "no Debian 'deb' entry for $codename found to mirror as deb-src"
    exit 1
  fi
  log "adding $SRC_LIST"
  printf '%s\n' "$entries" | $SUDO tee "$SRC_LIST" >/dev/null
  $SUDO apt-get update -qq -o Dir::Etc::sourcelist="$SRC_LIST" -o Dir::Etc::sourceparts=- \
    -o APT::Get::List-Cleanup=0
fi

WORK="$CACHE/build-$KEY"
LOGS="$CACHE/logs-$KEY"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK" "$LOGS" "$PREFIX"

# A source package whose mirror lacks only the upstream tarball's detached
# signature (.asc): apt-get has checked each file it got against the signed
# Sources index, the files are checked once more against the .dsc here, and
# the tree is unpacked as dpkg-source does for the "3.0 (quilt)" format.
unpack_without_signature() { # unpack_without_signature DIR
  local dir=$1 dsc name file sum missing=0
  dsc=$(find "$dir" -maxdepth 1 -name '*.dsc' | head -1)
  [ -n "$dsc" ] || return 1
  grep -q '^Format: 3.0 (quilt)' "$dsc" || return 1
  while read -r sum _ name; do
    file="$dir/$name"
    if [ ! -f "$file" ]; then
      case "$name" in *.asc) missing=1 ;; *) return 1 ;; esac
    elif [ "$(sha256sum "$file" | cut -d' ' -f1)" != "$sum" ]; then
      return 1
    fi
  done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$dsc" | grep '^ ')
  [ "$missing" -eq 1 ] || return 1
  local tree="$dir/unpacked"
  mkdir -p "$tree"
  tar -xf "$(find "$dir" -maxdepth 1 -name '*.orig.tar.*' ! -name '*.asc' | head -1)" -C "$tree" \
    --strip-components=1
  tar -xf "$(find "$dir" -maxdepth 1 -name '*.debian.tar.*' | head -1)" -C "$tree"
  if [ -f "$tree/debian/patches/series" ]; then
    local patch
    while read -r patch _; do
      case "$patch" in '' | '#'*) continue ;; esac
      patch -d "$tree" -p1 -s -N <"$tree/debian/patches/$patch" || return 1
    done <"$tree/debian/patches/series"
  fi
}

# Sources: unpacked with Debian's patches applied.
for entry in "${LIBS[@]}"; do
  src="${entry%%:*}"
  mkdir -p "$WORK/$src"
  if ! (cd "$WORK/$src" && apt-get source -qq "$src" >"$LOGS/source-$src.log" 2>&1); then
    if unpack_without_signature "$WORK/$src" >>"$LOGS/source-$src.log" 2>&1; then
      log "  $src: the mirror has no upstream signature; unpacked from the checked files"
    else
      log "apt-get source $src failed:"
      tail -20 "$LOGS/source-$src.log" >&2
      exit 1
    fi
  fi
done
srcdir() { find "$WORK/$1" -mindepth 1 -maxdepth 1 -type d | head -1; }

JOBS=$(nproc)
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH=""
export CFLAGS="$FLAGS" CXXFLAGS="$FLAGS"
export CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib"
# emcmake's default emulator passes a flag that node 20 rejects, which makes
# every try-run check fail quietly.
EMULATOR="/usr/bin/node;--no-experimental-fetch"

cm() { # cm SOURCE-PACKAGE [CMAKE OPTIONS...]
  local name=$1
  shift
  local s
  s=$(srcdir "$name")
  emcmake cmake -S "$s" -B "$WORK/$name-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$WORK/$name-build" -j"$JOBS"
  cmake --install "$WORK/$name-build"
}

ac() { # ac SOURCE-PACKAGE [CONFIGURE OPTIONS...]
  local name=$1
  shift
  local s
  s=$(srcdir "$name")
  # The old config.sub of some of these rejects wasm32-unknown-emscripten:
  # --host=wasm32 passes it, and LAME's older one is replaced with Debian's
  # current copy (autotools-dev), as Debian's own build does.
  if ! grep -q wasm32 "$s/config.sub" 2>/dev/null && [ -f "$s/config.sub" ]; then
    cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$s/"
  fi
  (cd "$s" && emconfigure ./configure --host=wasm32 --prefix="$PREFIX" --disable-shared \
    --enable-static "$@" && emmake make -j"$JOBS" && emmake make install)
}

step() { # step NAME COMMAND...: runs with its output in the log; a failure shows the log's end
  local name=$1
  shift
  log "  $name"
  if ! "$@" >"$LOGS/$name.log" 2>&1; then
    log "$name failed; last lines of $LOGS/$name.log:"
    tail -30 "$LOGS/$name.log" >&2
    return 1
  fi
}

video_chain() {
  step SDL2 cm libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &&
    step SDL2_image cm libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
      -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
      -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_DEPS_SHARED=OFF &&
    wait_for freetype &&
    step SDL2_ttf cm libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
      -DSDL2TTF_HARFBUZZ=OFF
}

sound_chain() {
  step ogg cm libogg -DINSTALL_DOCS=OFF &&
    step vorbis cm libvorbis &&
    step opus ac opus --disable-doc --disable-extra-programs &&
    step flac cm flac -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
      -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DBUILD_CXXLIBS=OFF -DWITH_OGG=ON \
      -DWITH_STACK_PROTECTOR=OFF &&
    wait_for mpeg &&
    step sndfile cm libsndfile -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
      -DBUILD_REGTEST=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON -DENABLE_CPACK=OFF \
      -DINSTALL_MANPAGES=OFF -DINSTALL_PKGCONFIG_MODULE=ON &&
    # libsndfile turns MPEG off quietly when it misses a library; clips downloaded as MP3 need it.
    if ! grep -q 'define HAVE_MPEG 1' "$WORK/libsndfile-build/src/config.h"; then
      log "libsndfile was configured without MPEG (see $LOGS/sndfile.log)"
      return 1
    fi
}

# MP3: mpg123 decodes; libsndfile takes MPEG only together with LAME's encoder.
mpeg_chain() {
  step mpg123 ac mpg123 --with-cpu=generic_fpu --enable-network=no --with-audio=dummy \
    --enable-modules=no &&
    step lame ac lame --disable-frontend --disable-decoder --disable-analyzer-hooks \
      --disable-gtktest && touch "$WORK/mpeg.done"
}

text_chain() {
  step freetype cm freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON && touch "$WORK/freetype.done" &&
    step fribidi ac fribidi --disable-debug
}

wait_for() { # SDL2_ttf needs FreeType from the text chain, libsndfile the MPEG chain
  while [ ! -e "$WORK/$1.done" ]; do
    if [ -e "$WORK/text.failed" ] || [ -e "$WORK/mpeg.failed" ]; then return 1; fi
    sleep 2
  done
}

# Independent chains side by side: SDL2's long configure overlaps the rest.
(text_chain || touch "$WORK/text.failed") &
text=$!
(mpeg_chain || touch "$WORK/mpeg.failed") &
mpeg=$!
video_chain &
video=$!
sound_chain &
sound=$!
ok=1
wait $text || ok=0
[ ! -e "$WORK/text.failed" ] || ok=0
wait $mpeg || ok=0
[ ! -e "$WORK/mpeg.failed" ] || ok=0
wait $video || ok=0
wait $sound || ok=0
if [ $ok -ne 1 ]; then
  log "library build failed"
  exit 1
fi

# nlohmann-json is header-only: the system's copy serves the wasm build too.
mkdir -p "$PREFIX/include"
cp -r /usr/include/nlohmann "$PREFIX/include/"
printf '%s\n' "$versions" >"$PREFIX/versions.txt"
rm -rf "$WORK"
touch "$PREFIX/.complete"
log "done"
echo "$PREFIX"
