#!/usr/bin/env bash
# Makes the README's pictures from the real program: starts the built browser under a private
# X server on fresh settings stores and saves its windows as PNG files in docs/.
#
#   usage: scripts/screenshots.sh [BUILD_DIR]     (default: build/ in the checkout)
#
# Needs Xvfb, xdotool and a build (cmake --build build). Nothing outside a temporary folder
# and docs/ is touched; everything started here is stopped on exit.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
browser=$build/app/orvana
settings=$build/settings/tool/orvana-settings
shot=$build/tools/orvana-screenshot
docs=$here/docs
for f in "$browser" "$settings" "$shot"; do
    [[ -x $f ]] || { echo "screenshots.sh: $f is missing; build first" >&2; exit 2; }
done
mkdir -p "$docs"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvana-shots.XXXXXX")
xvfb_pid=
app_pid=
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
    return 0
}
trap cleanup EXIT

for n in $(seq 140 180); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 && break
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
done
[[ -n $xvfb_pid ]] || { echo "screenshots.sh: could not start Xvfb" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1

home=
fresh() {
    home=$(mktemp -d "$work/home.XXXXXX")
}
store() { HOME=$home XDG_CONFIG_HOME=$home/config "$settings" set "$@"; }
start() {
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        "$browser" >"$home/log" 2>&1 &
    app_pid=$!
}
stop() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}
# The id of the browser's window whose name contains $1, waited for.
window() {
    local id name
    for _ in $(seq 300); do
        for id in $(xdotool search --all --pid "$app_pid" --name . 2>/dev/null); do
            name=$(xdotool getwindowname "$id" 2>/dev/null || true)
            [[ $name == *"$1"* ]] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    echo "screenshots.sh: no window named '$1' (log: $(tail -3 "$home/log"))" >&2
    return 1
}
save() { "$shot" "$docs/$2" "$1" && echo "== docs/$2"; }

# A first start: the language chooser, then the skin chooser.
fresh
start
chooser=$(window "Chose Language")
sleep 2.5 # the splash has shown the main window behind it
save "$chooser" language-chooser.png
xdotool key space
sleep 0.3
xdotool key Return
skins=$(window "Select skin path")
sleep 1.5
save "$skins" skin-chooser.png
stop

# The main window on its built-in start page, in the standard skin and the sample skins.
shoot_main() {
    local file=$1
    start
    local main
    main=$(window "Welcome to Orvana")
    sleep 2
    save "$main" "$file"
    stop
}
store "Forsta Starten" Startad Ja # the language reset above did the rest
shoot_main main-standard.png
for skin in Graphite:3157035 Meadow:13035225; do
    name=${skin%%:*}
    store Skins Vald Katalog
    store Skins Katalog "$here/assets/skins/$name"
    store Skins ColPic Pic
    store Skins Backcolor "${skin#*:}"
    shoot_main "main-${name,,}.png"
done
