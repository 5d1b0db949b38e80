#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   scripts/orvana.sh run    install what is needed, build, start the browser
#   scripts/orvana.sh test   install what is needed, build, run every test
# Run it as root or as a user with sudo.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"
mode=${1:-}
case "$mode" in
    run | test) ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    while read -r pkg; do
        [ -n "$pkg" ] || continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done <"$here/scripts/packages.txt"
    if [ ${#missing[@]} -gt 0 ]; then
        echo "== installing ${#missing[@]} Debian packages"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null
        as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
            install -y -q --no-install-recommends "${missing[@]}" >/dev/null
    fi
    if [ "$mode" = test ] && [ -x "$here/scripts/mailpeers.sh" ]; then
        "$here/scripts/mailpeers.sh" install
    fi
}

build_tree() {
    echo "== building in $build"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build"
}

# The engine refuses to start as root unless its sandbox is off.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

xvfb_pid=
start_xvfb() {
    local n
    for n in $(seq 90 130); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n"
        for _ in $(seq 50); do
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
    done
    echo "could not start Xvfb" >&2
    exit 1
}

cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    if [ "$mode" = test ] && [ -x "$here/scripts/mailpeers.sh" ]; then
        "$here/scripts/mailpeers.sh" stop >/dev/null 2>&1 || true
    fi
    return 0
}
trap cleanup EXIT

install_packages
build_tree

if [ "$mode" = run ]; then
    if [ -n "${DISPLAY:-}" ]; then
        exec "$build/app/orvana"
    fi
    shot="$here/screenshot.png"
    echo "== no display: starting the browser under Xvfb"
    start_xvfb
    "$build/app/orvana" &
    app=$!
    sleep 12
    "$build/tools/orvana-screenshot" "$shot"
    echo "== screenshot of the running browser saved to $shot"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    exit 0
fi

# test
# A private runtime folder for the session bus the accessibility test starts.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR:-/nonexistent}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi
start_xvfb
if [ -x "$here/scripts/mailpeers.sh" ]; then
    "$here/scripts/mailpeers.sh" start >/dev/null
    export ORVANA_MAILPEERS=required # the mail tests fail rather than skip without them
fi
status=0
ctest --test-dir "$build" --output-on-failure -j2 || status=$?
exit $status
