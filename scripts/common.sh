# Shared by ./play and ./test: installs missing Debian packages and builds.
# Sourced, not run.

ZF_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

zf_missing_packages() {
  local pkg missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done <"$ZF_ROOT/scripts/packages.txt"
  echo "${missing[@]}"
}

# Installs what is missing when run as root; otherwise names the one apt line to run.
zf_install_packages() {
  local missing
  missing="$(zf_missing_packages)"
  [[ -z "$missing" ]] && return 0
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "Missing packages. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 2
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  # shellcheck disable=SC2086
  if ! apt-get install -y $missing; then
    apt-get update && apt-get install -y $missing
  fi
}

# zf_build DIR [extra cmake args...]; ZF_BUILD_TARGET=T builds that target only.
zf_build() {
  local dir="$1"
  shift
  cmake -S "$ZF_ROOT" -B "$ZF_ROOT/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    cmake --build "$ZF_ROOT/$dir" -j "$(nproc)" ${ZF_BUILD_TARGET:+--target "$ZF_BUILD_TARGET"}
}
