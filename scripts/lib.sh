# Shared by scripts/play and scripts/test: install missing Debian packages, configure and build.
# Sourced, not run.

prowl_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

say() { printf 'prowl: %s\n' "$*" >&2; }

# Installs the Debian packages among "$@" that are not installed yet, as root or through sudo,
# saying what it installs.
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then
            sudo=(sudo)
        else
            say "these packages are missing and this user cannot install them: ${missing[*]}"
            say "ask an administrator to run: apt-get install -y ${missing[*]}"
            return 1
        fi
    fi
    # Another apt (an unattended upgrade, a second terminal) may hold the dpkg lock: wait for it.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" update -q >/dev/null &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y -q --no-install-recommends "${missing[@]}" >/dev/null ||
        { say "apt-get could not install: ${missing[*]}"; return 1; }
}

build_packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libglm-dev libstb-dev)
# xvfb: a display of the tests' own for the window host (tests/e2e/VirtualDisplay.h); xdotool: keys
# and window moves on it, as a person makes them (tests/e2e/QuitTest.cpp).
test_packages=(libgtest-dev googletest libbenchmark-dev xvfb xdotool)
window_packages=(libglfw3-dev libgles-dev libegl-dev libopenal-dev fonts-dejavu-core)
# scripts/package: what builds the .deb, and what checks it (--check).
package_packages=(dpkg-dev file librsvg2-bin)
check_packages=(lintian desktop-file-utils appstream)
# scripts/web test: the browser the page's tests run in.
browser_packages=(chromium)

# Configures the preset once (later calls reuse it, setting the options given again).
# Usage: configure_preset PRESET [cmake -D options...]
configure_preset() {
    local preset="$1"
    shift
    local dir="$prowl_root/build/$preset"
    if [ ! -f "$dir/build.ninja" ]; then
        cmake --preset "$preset" -S "$prowl_root" "$@" >/dev/null || { say "cmake could not configure the $preset build"; return 1; }
    elif [ $# -gt 0 ]; then
        cmake "$dir" "$@" >/dev/null || return 1
    fi
}

# Configures the preset once (later calls reuse it), then builds incrementally.
# Usage: configure_and_build PRESET [cmake -D options...]
configure_and_build() {
    local preset="$1"
    shift
    local dir="$prowl_root/build/$preset"
    configure_preset "$preset" "$@" || return 1
    # The build speaks on standard error: standard output is the game's (scripts/play --summary | jq).
    cmake --build "$dir" -j "${PROWL_JOBS:-$(nproc)}" >&2 || { say "the $preset build failed"; return 1; }
}

# Sets children_cpu to the processor seconds this shell's finished children took (every process it
# has waited for, with theirs), user and system together. Call it in this shell, not in $(...): a
# subshell counts only its own children.
read_children_cpu() {
    local report
    report=$(mktemp)
    times >"$report"
    children_cpu=$(awk 'NR == 2 {
        n = split($0, t, " ")
        for (i = 1; i <= n; i++) { split(t[i], ms, "m"); s += ms[1] * 60 + ms[2] }
        printf "%d", s
    }' "$report")
    rm -f "$report"
}

# Starts the clock of a step: step_start and step_cpu, for say_took.
start_step() {
    step_start=$SECONDS
    read_children_cpu
    step_cpu=$children_cpu
}

# Says how long the step since start_step took, and the processor time of the processes that ended
# meanwhile. Work started beside the steps shows in the step during which it ended, not in the one
# that waits for it: bash takes a background job's times as soon as the job ends.
say_took() {
    local took=$((SECONDS - step_start))
    read_children_cpu
    say "$1 took $((took / 60)) min $((took % 60)) s, $((children_cpu - step_cpu)) s of processor time"
}
