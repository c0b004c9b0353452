#!/usr/bin/env bash
# Shared by scripts/run, scripts/test and scripts/bench: install what is missing, configure, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"

# With ccache as the compiler launcher, files built on the precompiled header (cmake/Precompiled.h)
# only hit the cache with this sloppiness; added to whatever is set already, unused without ccache.
for _ot_key in pch_defines time_macros include_file_mtime include_file_ctime; do
    [[ ",${CCACHE_SLOPPINESS:-}," == *",$_ot_key,"* ]] || CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}$_ot_key"
done
export CCACHE_SLOPPINESS
unset _ot_key

# Debian packages of every dependency (ARCHITECTURE.md), plus the toolchain and Mesa's software
# GL so the offscreen renderer works on a machine without a GPU.
PACKAGES=(
    build-essential cmake ninja-build pkg-config clang-format python3
    libbullet-dev librecast-dev nlohmann-json3-dev libsdl2-dev libepoxy-dev libglm-dev
    libopenal-dev libfreetype-dev fonts-wqy-microhei libstb-dev libsqlite3-dev
    googletest libgmock-dev libbenchmark-dev
    gettext python3
    libgl1-mesa-dri libegl-mesa0
    desktop-file-utils appstream lintian dpkg-dev file
)

install_missing() {
    local missing=()
    local p
    for p in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build <build-dir> <target...> -- <cmake options...>
configure_and_build() {
    local dir="$1"
    shift
    local targets=()
    while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
        targets+=("$1")
        shift
    done
    [ "${1:-}" = "--" ] && shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || {
        cat "$dir.configure.log"
        return 1
    }
    cmake --build "$dir" -j "$JOBS" ${targets[@]+--target "${targets[@]}"}
}
