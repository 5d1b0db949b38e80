#!/usr/bin/env bash
# The start-up benchmark: runs the real browser under a private X server, each time on a copy
# of the settings store a first start leaves (English picked in the language chooser) and a
# fresh engine profile, with its start page served by a local HTTP server, and prints one
# figure a line as "name value":
#
#   splash_ms         process start (the fork) to the splash being mapped, median of RUNS
#   init_ms           modFormstart::InitMainWindow with a full skin folder (bench_init),
#                     median of INIT_RUNS runs of its own median
#   idle_cpu_pct      CPU of the whole process tree, % of one core, over IDLE_S seconds of
#                     idling once the start page has loaded, dots running; median of IDLE_RUNS
#   idle_cpu_off_pct  the same with the dots switched off ("Settings" "Ani" = "off"), median
#                     of OFF_RUNS
#   pss_mb            PSS of the tree at the end of the idle window, median of IDLE_RUNS
#   pss_bare_mb       the same for bench_bareview, one bare engine view on the same page,
#                     median of BARE_RUNS
#   pss_ratio         pss_mb / pss_bare_mb
#   idle_cpu_bare_pct the bare view's idle CPU, for comparison, median of BARE_RUNS
#   idle_cpu_off_over_bare_pct  what the browser with the dots off idles above the bare view:
#                     the median of the differences of runs taken in turns (dots-off run k
#                     minus bare run k), so that a busy spell cancels out of each difference
#   pss_six_mb        PSS of the tree with all six pages loaded with six different small pages
#                     on 127.0.0.1: the start page opens in page 1, then pages 2 to 6 are each
#                     picked with Ctrl+N and sent their address with Ctrl+L, typing and Enter
#                     (xdotool); taken SETTLE_S seconds after the last page was asked for,
#                     median of SIX_RUNS
#   pss_bare_six_mb   the same for bench_bareview with six views on the same six pages, each
#                     shown while it loads, one after another; SIX_RUNS runs, in turns with
#                     the browser's
#   pss_six_ratio     pss_six_mb / pss_bare_six_mb
#   hostile_start_ratio  process start to the main window being mapped on a hostile skin
#                     (sixteen PNGs of 5790 x 5790 pixels under the skin's names, made here,
#                     picture mode), divided by the same on the standard skin; medians of
#                     HOSTILE_RUNS runs of each, taken in turns
#   hostile_mem_ratio the main process's peak memory (VmHWM) once the start page has loaded,
#                     on the hostile skin, divided by the same on the standard skin; same runs
#
# The bare view draws its engine views with the same Qt Quick renderer as the browser (the
# software one, unless QT_QUICK_BACKEND names another), so the PSS figures compare like with
# like. PSS splits shared pages among every process that maps them, so other programs using
# the engine at the same time lower both PSS figures; stderr says when there were any.
#
# By default 5 start-ups are timed for the splash and all 5 go on to the 20-second idle window
# (so 5 idle samples), plus 5 idle runs with the dots off and 5 of the bare view, taken in
# turns: about six minutes; 2 six-page runs of each program, about a minute more; and 3
# start-ups on each skin for the hostile figures, about half a minute more. The counts can be
# changed through the environment variables named above.
# The details of every run go to stderr.
#
#   usage: run.sh [BUILD_DIR]      (default: ../../build from this folder)
#
# Everything started here (X server, HTTP server, browsers and their engine helpers) is ended
# on exit, also on Ctrl+C; set KEEP=1 to keep the work folder with the logs. BROWSER_ENV adds
# variables to the environment of the browser and the bare view, to try a change without a
# rebuild, e.g. BROWSER_ENV="QT_QUICK_BACKEND=software".
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)

RUNS=${RUNS:-5}
# A single idle run says little: a virtual machine's host may make any wake-up of the program
# cost tens of milliseconds now and then (a plain C program reading its memory twice a second
# shows it too), which is as much as a whole quiet window, and such spells last for minutes.
# That noise only ever adds, so one busy spell must not decide a figure: each idle figure is
# the median of five runs, the browser's and the bare view's taken in turns.
IDLE_RUNS=${IDLE_RUNS:-5}
OFF_RUNS=${OFF_RUNS:-5}
BARE_RUNS=${BARE_RUNS:-5}
INIT_RUNS=${INIT_RUNS:-5}
HOSTILE_RUNS=${HOSTILE_RUNS:-3}
SIX_RUNS=${SIX_RUNS:-2}
IDLE_S=${IDLE_S:-20}
SETTLE_S=${SETTLE_S:-3}
if ((RUNS < 1 || IDLE_RUNS > RUNS)); then
    echo "run.sh: need RUNS >= 1 and IDLE_RUNS <= RUNS" >&2
    exit 2
fi

browser=$build/app/orvana
settings=$build/settings/tool/orvana-settings
probe=$build/bench/startup/startup_probe
bench_init=$build/bench/startup/bench_init
bareview=$build/bench/startup/bench_bareview
proctree=$here/proctree.py
for f in "$browser" "$settings" "$probe" "$bench_init" "$bareview"; do
    if [[ ! -x $f ]]; then
        echo "run.sh: $f is missing; build it first (cmake --build $build --target" \
            "orvana orvana-settings startup_probe bench_init bench_bareview)" >&2
        exit 2
    fi
done
for tool in Xvfb python3 xdotool; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is not installed" >&2; exit 2; }
done

log() { echo "$*" >&2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orvana-startup.XXXXXX")
xvfb_pid=
http_pid=
bg_pid= # a long wait run in the background, so that a signal is handled at once
roots=() # every program started through the probe, each the leader of its process group

# Ends the tree of ROOT: asks politely, then kills whatever is left after a few seconds.
stop_tree() {
    local root=$1 pids pid i
    pids=$(python3 "$proctree" pids "$root" 2>/dev/null || true)
    [[ -z $pids ]] && return 0
    kill -TERM "$root" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
        [[ -z $(python3 "$proctree" pids "$root" 2>/dev/null) ]] && return 0
        sleep 0.2
    done
    log "  (the tree of $root did not end on SIGTERM; killed)"
    kill -KILL -- "-$root" 2>/dev/null || true
    for pid in $pids $(python3 "$proctree" pids "$root" 2>/dev/null); do
        kill -KILL "$pid" 2>/dev/null || true
    done
}

# shellcheck disable=SC2317 # reached through the trap
cleanup() {
    local status=$? root
    trap - EXIT INT TERM HUP
    [[ -n $bg_pid ]] && { kill "$bg_pid" 2>/dev/null || true; }
    # A program whose probe was cut short is known only from the probe's first line.
    while read -r root; do
        roots+=("$root")
    done < <(cat "$work"/*/probe.out 2>/dev/null | awk '$1 == "pid" {print $2}')
    for root in "${roots[@]}"; do
        stop_tree "$root"
    done
    if [[ -n $http_pid ]]; then
        kill "$http_pid" 2>/dev/null || true
        wait "$http_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [[ ${KEEP:-0} == 1 ]]; then
        log "work folder kept: $work"
    else
        rm -rf "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Runs a command in the background and waits for it, so that a signal to this script is
# handled at once rather than when the command ends. Returns the command's status.
in_bg() {
    "$@" &
    bg_pid=$!
    local status=0
    wait "$bg_pid" || status=$?
    bg_pid=
    return "$status"
}

median() { # the median of the arguments
    printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
        if (NR == 0) exit 1
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# --- X server on a free display: Xvfb picks the number and writes it when it is ready. ---
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for ((i = 0; i < 100; i++)); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { log "run.sh: Xvfb failed: $(cat "$work/xvfb.log")"; exit 1; }
    sleep 0.1
done
[[ -s $work/display ]] || { log "run.sh: Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
log "X server on $DISPLAY"

# --- The start page, on a port the server picks. ---
mkdir -p "$work/www"
cat >"$work/www/index.html" <<'EOF'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Start</title></head>
<body><h1>Start page</h1><p>A still page: nothing on it moves or reloads.</p></body></html>
EOF
# Six small still pages, each with its own title, colour and text, for the six-page figures.
mkdir -p "$work/www/six"
for n in 1 2 3 4 5 6; do
    cat >"$work/www/six/$n.html" <<EOF
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Page $n</title></head>
<body style="background: hsl($((n * 60)), 60%, 90%)"><h1>Page $n of six</h1>
<p>A still page: nothing on it moves or reloads.$(for ((i = 1; i < n; i++)); do printf ' Line %s.' "$i"; done)</p></body></html>
EOF
done
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" \
    >"$work/http.out" 2>"$work/http.log" &
http_pid=$!
port=
for ((i = 0; i < 100; i++)); do
    port=$(sed -n 's/.* port \([0-9]\+\).*/\1/p' "$work/http.out" | head -n1)
    [[ -n $port ]] && break
    sleep 0.1
done
[[ -n $port ]] || { log "run.sh: the HTTP server did not start"; exit 1; }
log "start page served on 127.0.0.1:$port"

# Sets envcmd to the environment of one program run in the folder $1: its own config, data,
# cache and runtime folders, so every run starts from a fresh engine profile and from a copy of
# the user's store made below (a fresh one until then).
run_env() {
    local dir=$1
    mkdir -p "$dir/config" "$dir/data" "$dir/cache" "$dir/runtime"
    chmod 700 "$dir/runtime"
    if [[ $dir != "$work/user" && -d $work/user/config ]]; then
        cp -a "$work/user/config/." "$dir/config/"
    fi
    envcmd=(env XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
        XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/runtime"
        QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1)
    if [[ -n ${BROWSER_ENV:-} ]]; then
        local extra
        read -ra extra <<<"$BROWSER_ENV"
        envcmd+=("${extra[@]}")
    fi
}

# The store a user has after the first start: English picked in the language chooser, which
# writes the texts of every window. Made once through the real chooser, keys and all; each run
# starts from a copy, so the windows measured carry their captions as a user sees them.
make_user_store() {
    local dir="$work/user" pid i
    mkdir -p "$dir"
    run_env "$dir"
    setsid "${envcmd[@]}" "$browser" >"$dir/program.log" 2>&1 &
    pid=$!
    roots+=("$pid")
    for ((i = 0; i < 300; i++)); do
        [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == "Chose Language"* ]] && break
        sleep 0.1
    done
    if ((i == 300)); then
        log "run.sh: the language chooser never had the keyboard ($(tail -n3 "$dir/program.log"))"
        return 1
    fi
    xdotool key space # picks the focused name, English
    sleep 0.2
    xdotool key Return
    for ((i = 0; i < 300; i++)); do
        [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == "Select skin path"* ]] && break
        sleep 0.1
    done
    stop_tree "$pid"
    if ((i == 300)); then
        log "run.sh: English was not taken in the language chooser"
        return 1
    fi
    rm -rf "$dir/data" "$dir/cache" "$dir/runtime" # the engine profile stays fresh for each run
    log "user store made through the language chooser"
}

# Waits until the server has been asked for PATH ($1).
wait_requested() {
    local path=$1 i
    for ((i = 0; i < 300; i++)); do
        grep -qF "\"GET $path " "$work/http.log" && return 0
        sleep 0.1
    done
    log "  $path was never requested"
    return 1
}

# Waits until the server has been asked for PATH ($1), then lets the page settle. Also waits
# until at least $2 seconds have passed since the start ($3, in seconds since the epoch).
wait_loaded() {
    local path=$1 least=$2 started=$3 now
    wait_requested "$path" || return 1
    in_bg sleep "$SETTLE_S"
    now=$(date +%s.%N)
    local rest
    rest=$(awk -v a="$started" -v b="$now" -v l="$least" 'BEGIN { r = l - (b - a); print (r > 0 ? r : 0) }')
    in_bg sleep "$rest"
}

# Starts a program through the probe, waiting for its window of SIZE ($2) to be mapped.
# Sets: run_pid, run_map_ms. Arguments after $2 are the command.
start_probed() {
    local dir=$1 size=$2
    shift 2
    in_bg "$probe" --size "$size" --timeout 60 --log "$dir/program.log" -- "$@" \
        >"$dir/probe.out" 2>"$dir/probe.err" || true
    run_pid=$(awk '$1 == "pid" {print $2}' "$dir/probe.out")
    [[ -n $run_pid ]] && roots+=("$run_pid")
    run_map_ms=$(awk '$1 == "splash_ms" {print $2}' "$dir/probe.out")
    if [[ -z $run_map_ms ]]; then
        log "  probe: $(cat "$dir/probe.out") (log: $(tail -n5 "$dir/program.log" 2>/dev/null))"
        return 1
    fi
}

# Measures the tree of $1 over IDLE_S seconds; sets meas_cpu and meas_pss.
measure() {
    local out
    in_bg python3 "$proctree" measure "$1" "$IDLE_S" >"$work/measure.out" ||
        { log "  the program ended"; return 1; }
    out=$(cat "$work/measure.out")
    meas_cpu=$(awk '$1 == "cpu_pct" {print $2}' <<<"$out")
    meas_pss=$(awk '$1 == "pss_mb" {print $2}' <<<"$out")
    log "  idle cpu $meas_cpu %, pss $meas_pss MB, $(awk '$1 == "procs" {print $2}' <<<"$out") processes"
}

# One start of the browser. $1 run name, $2 "idle" to go on to the idle window, $3 the value
# of "Settings" "Ani" (empty: not set). Sets run_map_ms and, when idling, meas_cpu/meas_pss.
browser_run() {
    local name=$1 idle=$2 ani=$3 dir="$work/$1" started
    mkdir -p "$dir"
    run_env "$dir"
    local page="/index.html?run=$name"
    "${envcmd[@]}" "$settings" set "Forsta Starten" "Startad" "Ja"
    "${envcmd[@]}" "$settings" set "Startup" "Startpage" "http://127.0.0.1:$port$page"
    if [[ -n $ani ]]; then
        "${envcmd[@]}" "$settings" set "Settings" "Ani" "$ani"
    fi
    started=$(date +%s.%N)
    start_probed "$dir" 270x160 "${envcmd[@]}" "$browser" || return 1
    log "$name: splash mapped after $run_map_ms ms (pid $run_pid)"
    if [[ $idle == idle ]]; then
        # The splash counts 19 ticks of 80 ms before the main window shows: idle only after.
        wait_loaded "$page" 5 "$started" || return 1
        measure "$run_pid" || return 1
    fi
    stop_tree "$run_pid"
}

bare_run() {
    local name=$1 dir="$work/$1" started
    mkdir -p "$dir"
    run_env "$dir"
    local page="/index.html?run=$name"
    started=$(date +%s.%N)
    start_probed "$dir" 591x437 "${envcmd[@]}" "$bareview" "$dir/data/Orvana" \
        "http://127.0.0.1:$port$page" || return 1
    log "$name: view mapped after $run_map_ms ms (pid $run_pid)"
    wait_loaded "$page" 5 "$started" || return 1
    measure "$run_pid" || return 1
    stop_tree "$run_pid"
}

# The address of six-page page N ($1) for the run named $2.
six_url() {
    echo "http://127.0.0.1:$port/six/$1.html?run=$2"
}

# Sets meas_pss to the PSS of the tree of $1, after a second's look.
measure_pss() {
    in_bg python3 "$proctree" measure "$1" 1 >"$work/measure.out" ||
        { log "  the program ended"; return 1; }
    meas_pss=$(awk '$1 == "pss_mb" {print $2}' "$work/measure.out")
    log "  pss $meas_pss MB, $(awk '$1 == "procs" {print $2}' "$work/measure.out") processes"
}

# The browser with its six pages loaded, the way a user would load them. Sets meas_pss.
six_browser_run() {
    local name=$1 dir="$work/$1" n i win=
    mkdir -p "$dir"
    run_env "$dir"
    "${envcmd[@]}" "$settings" set "Forsta Starten" "Startad" "Ja"
    "${envcmd[@]}" "$settings" set "Startup" "Startpage" "$(six_url 1 "$name")"
    start_probed "$dir" 270x160 "${envcmd[@]}" "$browser" || return 1
    wait_requested "/six/1.html?run=$name" || return 1
    # The keys go to the main window, which shows once the splash has ended.
    for ((i = 0; i < 200; i++)); do
        win=$(xdotool search --all --onlyvisible --pid "$run_pid" --name 'O r v a n a' 2>/dev/null |
            head -n1 || true)
        [[ -n $win ]] && break
        sleep 0.1
    done
    [[ -n $win ]] || { log "  the main window never showed"; return 1; }
    xdotool windowfocus --sync "$win"
    for n in 2 3 4 5 6; do
        xdotool key "ctrl+$n"
        xdotool key ctrl+l
        xdotool type --delay 5 "$(six_url "$n" "$name")"
        xdotool key Return
        wait_requested "/six/$n.html?run=$name" || return 1
    done
    in_bg sleep "$SETTLE_S"
    log "$name: six pages loaded, caption \"$(xdotool getwindowname "$win")\" (pid $run_pid)"
    measure_pss "$run_pid" || return 1
    stop_tree "$run_pid"
}

# bench_bareview with six views on the same six pages. Sets meas_pss.
six_bare_run() {
    local name=$1 dir="$work/$1" n urls=()
    mkdir -p "$dir"
    run_env "$dir"
    for n in 1 2 3 4 5 6; do
        urls+=("$(six_url "$n" "$name")")
    done
    start_probed "$dir" 591x437 "${envcmd[@]}" "$bareview" "$dir/data/Orvana" "${urls[@]}" ||
        return 1
    wait_requested "/six/6.html?run=$name" || return 1
    in_bg sleep "$SETTLE_S"
    log "$name: six views loaded (pid $run_pid)"
    measure_pss "$run_pid" || return 1
    stop_tree "$run_pid"
}

make_user_store || exit 1
splash=() idle_cpu=() pss=() off_cpu=() bare_cpu=() bare_pss=()
log "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

# The runs of the browser with the dots moving, of the bare view and of the browser with the
# dots off take turns, so that a busy spell of the machine weighs on all three figures alike.
most=$((RUNS > BARE_RUNS ? RUNS : BARE_RUNS))
most=$((most > OFF_RUNS ? most : OFF_RUNS))
for ((k = 1; k <= most; k++)); do
    if ((k <= IDLE_RUNS)); then
        browser_run "browser$k" idle ""
        splash+=("$run_map_ms") idle_cpu+=("$meas_cpu") pss+=("$meas_pss")
    elif ((k <= RUNS)); then
        browser_run "browser$k" "" ""
        splash+=("$run_map_ms")
    fi
    if ((k <= BARE_RUNS)); then
        bare_run "bare$k"
        bare_cpu+=("$meas_cpu") bare_pss+=("$meas_pss")
    fi
    if ((k <= OFF_RUNS)); then
        browser_run "anioff$k" idle off
        off_cpu+=("$meas_cpu")
    fi
done

# The six-page runs of the two programs alternate too.
six=() bare_six=()
for ((k = 1; k <= SIX_RUNS; k++)); do
    six_browser_run "six$k" || exit 1
    six+=("$meas_pss")
    six_bare_run "bare_six$k" || exit 1
    bare_six+=("$meas_pss")
done

# --- The hostile skin: sixteen small PNGs that decode to 5790 x 5790 pixels each. ---
hostile_skin=$work/hostile-skin
mkdir -p "$hostile_skin"
((HOSTILE_RUNS > 0)) && python3 - "$hostile_skin/menu.bmp" <<'EOF2'
import struct, sys, zlib
width = height = 5790
def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
packer = zlib.compressobj(9)
row = b"\0" + b"\x40\x80\xc0" * width
body = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", body) + chunk(b"IEND", b""))
EOF2
if ((HOSTILE_RUNS > 0)); then
    for name in menuitem pager pgritem pgritemb link add control bak fram stop ref home adrbar \
        adrdot1 adrdot2; do
        cp "$hostile_skin/menu.bmp" "$hostile_skin/$name.bmp"
    done
    log "hostile skin: 16 x $(stat -c %s "$hostile_skin/menu.bmp") bytes"
fi

# One start on the standard ($2 = standard) or the hostile skin, to the main window and the
# start page. Sets run_map_ms (to the main window) and run_hwm_mb (peak of the main process).
skin_run() {
    local name=$1 skin=$2 dir="$work/$1" started
    mkdir -p "$dir"
    run_env "$dir"
    local page="/index.html?run=$name"
    "${envcmd[@]}" "$settings" set "Forsta Starten" "Startad" "Ja"
    "${envcmd[@]}" "$settings" set "Startup" "Startpage" "http://127.0.0.1:$port$page"
    "${envcmd[@]}" "$settings" set "Startup" "Height" "8985"
    "${envcmd[@]}" "$settings" set "Startup" "Width" "10590"
    "${envcmd[@]}" "$settings" set "Skins" "ColPic" "Pic"
    if [[ $skin == hostile ]]; then
        "${envcmd[@]}" "$settings" set "Skins" "Vald" "Katalog"
        "${envcmd[@]}" "$settings" set "Skins" "Katalog" "$hostile_skin"
    fi
    started=$(date +%s.%N)
    start_probed "$dir" 706x599 "${envcmd[@]}" "$browser" || return 1
    wait_loaded "$page" 0 "$started" || return 1
    run_hwm_mb=$(awk '$1 == "VmHWM:" {printf "%.1f", $2 / 1024}' "/proc/$run_pid/status")
    log "$name: main window after $run_map_ms ms, peak $run_hwm_mb MB (pid $run_pid)"
    stop_tree "$run_pid"
}

std_map=() std_hwm=() bad_map=() bad_hwm=()
for ((k = 1; k <= HOSTILE_RUNS; k++)); do
    skin_run "standard$k" standard || exit 1
    std_map+=("$run_map_ms") std_hwm+=("$run_hwm_mb")
    skin_run "hostile$k" hostile || exit 1
    bad_map+=("$run_map_ms") bad_hwm+=("$run_hwm_mb")
done

init=()
for ((k = 1; k <= INIT_RUNS; k++)); do
    value=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$bench_init" 2>"$work/init$k.err" |
        awk '$1 == "init_ms" {print $2}')
    [[ -n $value ]] || { log "bench_init failed: $(cat "$work/init$k.err")"; exit 1; }
    log "init$k: $value ms ($(grep -o 'min.*' "$work/init$k.err"))"
    init+=("$value")
done
log "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "splash_ms $(median "${splash[@]}")"
echo "init_ms $(median "${init[@]}")"
((${#idle_cpu[@]})) && echo "idle_cpu_pct $(median "${idle_cpu[@]}")"
((${#off_cpu[@]})) && echo "idle_cpu_off_pct $(median "${off_cpu[@]}")"
((${#pss[@]})) && echo "pss_mb $(median "${pss[@]}")"
if ((${#bare_pss[@]})); then
    echo "pss_bare_mb $(median "${bare_pss[@]}")"
    if ((${#pss[@]})); then
        awk -v a="$(median "${pss[@]}")" -v b="$(median "${bare_pss[@]}")" \
            'BEGIN { printf "pss_ratio %.3f\n", a / b }'
    fi
fi
((${#bare_cpu[@]})) && echo "idle_cpu_bare_pct $(median "${bare_cpu[@]}")"
pairs=$((${#off_cpu[@]} < ${#bare_cpu[@]} ? ${#off_cpu[@]} : ${#bare_cpu[@]}))
if ((pairs > 0)); then
    diffs=()
    for ((k = 0; k < pairs; k++)); do
        diffs+=("$(awk -v a="${off_cpu[k]}" -v b="${bare_cpu[k]}" 'BEGIN { printf "%.3f", a - b }')")
    done
    echo "idle_cpu_off_over_bare_pct $(median "${diffs[@]}")"
fi
if ((SIX_RUNS > 0)); then
    echo "pss_six_mb $(median "${six[@]}")"
    echo "pss_bare_six_mb $(median "${bare_six[@]}")"
    awk -v a="$(median "${six[@]}")" -v b="$(median "${bare_six[@]}")" \
        'BEGIN { printf "pss_six_ratio %.3f\n", a / b }'
fi
if ((HOSTILE_RUNS > 0)); then
    awk -v a="$(median "${bad_map[@]}")" -v b="$(median "${std_map[@]}")" \
        'BEGIN { printf "hostile_start_ratio %.3f\n", a / b }'
    awk -v a="$(median "${bad_hwm[@]}")" -v b="$(median "${std_hwm[@]}")" \
        'BEGIN { printf "hostile_mem_ratio %.3f\n", a / b }'
fi
exit 0
