#!/usr/bin/env bash
# Frames per second and draw calls of a level in the window host, under Xvfb with Mesa's software
# GL at 1280x720: the benchmark level (bench/scenes/savanna15.json: 15 prey of the four kinds
# roaming in sight of the lion, trees, bushes, grass and rocks, and the level's whole UI), played
# as level 12 for SECONDS of game (default 20). Prints the window host's --stats line (one JSON
# object), then the figures in words.
#   bench/window_fps.sh [SECONDS] [more prowl options]
# PROWL_EXE picks the executable (default: the release build, built first when it is missing).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
if [ $# -gt 0 ]; then shift; fi
prowl="${PROWL_EXE:-$root/build/release/app/prowl}"

if [ ! -x "$prowl" ]; then
    # As scripts/bench builds it: the release preset as it stands.
    source "$root/scripts/lib.sh"
    ensure_packages "${build_packages[@]}" "${test_packages[@]}" "${window_packages[@]}" xvfb xauth
    configure_and_build release
fi
command -v Xvfb >/dev/null || { echo "window_fps: Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }

# A display of its own, whatever else runs: Xvfb writes the number it took to the file.
taken=$(mktemp)
log=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$taken" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$taken" "$log"' EXIT
for _ in $(seq 100); do [ -s "$taken" ] && break; sleep 0.05; done
[ -s "$taken" ] || { echo "window_fps: Xvfb did not start" >&2; exit 2; }

# Mesa's software rasteriser, whatever GPU the machine has.
stats=$(DISPLAY=":$(head -1 "$taken")" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
    "$prowl" --scene 12 --scene-file "$root/bench/scenes/savanna15.json" --seconds "$seconds" --size 1280x720 \
    --memory-store --stats "$@" 2>"$log" | tail -1) || { cat "$log" >&2; exit 1; }
echo "$stats"

number() { sed -E "s/.*\"$1\":([-0-9.e+]+).*/\1/" <<<"$stats"; }
device=$(sed -E 's/.*"device":"([^"]*)".*/\1/' <<<"$stats")
printf 'window, 1280x720, %s: %.1f frames per second, %.0f draw calls and %.0f vertices a frame (build %.2f ms, submit %.2f ms, present %.2f ms a frame; the first frame %.0f ms)\n' \
    "$device" "$(number fps)" "$(number drawCallsPerFrame)" "$(number verticesPerFrame)" "$(number buildMs)" \
    "$(number submitMs)" "$(number presentMs)" "$(number firstFrameMs)"
