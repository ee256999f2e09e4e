#!/usr/bin/env bash
# Builds the C libraries of the web version with emscripten, from Debian's source packages, once,
# into a cache folder. Prints the install prefix (include/, lib/) on stdout; progress goes to
# stderr. Nothing comes from anywhere but the machine's own Debian archive.
#
#   ZF_WEB_CACHE   where the cache lives (default $XDG_CACHE_HOME/zoofight, else ~/.cache/zoofight)
#   ZF_WEB_JOBS    parallel jobs of the library builds (default 4)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/env.sh"

# Upstream versions, pinned: the newest Debian revision of each that the archive serves is used,
# so security fixes come in while the libraries' interfaces stay put.
pins=(
  "zlib 1.2.13"
  "libpng1.6 1.6.39"
  "freetype 2.12.1"
  "libsdl2 2.26.5"
  "libsdl2-ttf 2.20.1"
  "sqlite3 3.40.1"
)

jobs="${ZF_WEB_JOBS:-4}"
cache="${ZF_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/zoofight}"
key="$( (cat "$here/deps.sh" "$here/env.sh"; emcc --version | sed -n 1p) | sha256sum | cut -c1-16)"
prefix="$cache/web-deps-$key"
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

say() { echo "web deps: $*" >&2; }
mkdir -p "$cache"
work="$(mktemp -d "$cache/web-deps-build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
mkdir -p "$stage/include" "$stage/lib"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

# A private apt setup whose only entries are deb-src twins of the machine's own deb entries,
# so the system's apt configuration is left as it is.
apt_dir="$work/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f "$f" ]] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/parts/zf-src.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$f" >"$apt_dir/parts/zf-src-$(basename "$f")"
done
cat >"$apt_dir/apt.conf" <<CONF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt_dir/parts";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "root";
CONF
zf_apt() { APT_CONFIG="$apt_dir/apt.conf" "$@"; }
say "reading the source index"
zf_apt apt-get -qq update >&2

# fetch SOURCE UPSTREAM: unpacks the newest revision of that upstream version whose files the
# archive serves (an index may name a revision its pool no longer holds); prints the folder.
fetch() {
  local pkg="$1" upstream="$2" version
  for version in $(zf_apt apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' |
    grep -E "^([0-9]+:)?${upstream//./\\.}[.+~-]" | sort -V -r | uniq); do
    rm -rf "$work/src/$pkg"
    mkdir -p "$work/src/$pkg"
    say "fetching $pkg $version"
    if (cd "$work/src/$pkg" && zf_apt apt-get source -qq --only-source "$pkg=$version" >/dev/null 2>&1); then
      find "$work/src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -1
      return 0
    fi
  done
  say "the archive serves no source of $pkg $upstream"
  return 1
}

cflags="-O2"
cm() { # cm SRC BUILD [cmake args...]
  local src="$1" build="$2"
  shift 2
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$cflags" "$@" >"$build.log" 2>&1 || { tail -40 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -40 "$build.log" >&2; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -40 "$build.log" >&2; exit 1; }
}

for pin in "${pins[@]}"; do
  read -r pkg upstream <<<"$pin"
  src="$(fetch "$pkg" "$upstream")" || exit 1
  say "building $pkg"
  case "$pkg" in
    zlib)
      # Its CMake file wants Windows resources that the Debian source leaves out: the library
      # is a handful of C files.
      mkdir -p "$work/b-zlib"
      for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
        inflate inftrees trees uncompr zutil; do
        emcc $cflags -DHAVE_UNISTD_H -c "$src/$c.c" -o "$work/b-zlib/$c.o"
      done
      emar rcs "$stage/lib/libz.a" "$work"/b-zlib/*.o
      cp "$src/zlib.h" "$src/zconf.h" "$stage/include/" ;;
    libpng1.6)
      cm "$src" "$work/b-png" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$stage" -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include" ;;
    freetype)
      # Without a zlib of its own choosing FreeType compiles in a copy, whose symbols clash
      # with the real one's in the page: it gets the one built above.
      cm "$src" "$work/b-freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
        -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include" ;;
    libsdl2)
      cm "$src" "$work/b-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF ;;
    libsdl2-ttf)
      cm "$src" "$work/b-sdl2-ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_INSTALL=ON ;;
    sqlite3)
      # The source tree makes its single-file form with the host's compiler and tclsh.
      (cd "$src" && mkdir -p bld && cd bld && ../configure >configure.log 2>&1 &&
        make sqlite3.c >make.log 2>&1) || { say "sqlite3.c could not be made"; exit 1; }
      emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
        -c "$src/bld/sqlite3.c" -o "$work/sqlite3.o"
      emar rcs "$stage/lib/libsqlite3.a" "$work/sqlite3.o"
      cp "$src/bld/sqlite3.h" "$src/bld/sqlite3ext.h" "$stage/include/" ;;
  esac
done

# Header-only libraries come from their Debian packages, copied so that the build never puts
# the host's /usr/include on the search path.
for d in glm nlohmann fmt CLI; do
  cp -r "/usr/include/$d" "$stage/include/"
done

touch "$stage/.complete"
# Another build may have finished the same folder meanwhile: then it stays, ours goes.
if ! mv -T "$stage" "$prefix" 2>/dev/null && [[ ! -f "$prefix/.complete" ]]; then
  rm -rf "$prefix"
  mv -T "$stage" "$prefix"
fi
say "ready in $prefix"
echo "$prefix"
