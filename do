#!/usr/bin/env bash
# The one entry point: ./do run [--xvfb] | ./do test [asan|tsan] [LABEL] | ./do package | ./do bench | ./do fuzz [SECONDS [keep]]
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpango1.0-dev libx11-dev libxext-dev libxtst-dev xvfb x11-apps
  xauth
  fonts-ipafont-gothic xdg-utils binutils clang libclang-rt-14-dev
  libpng-dev
  libgstreamer1.0-dev
  libgstreamer-plugins-base1.0-dev
  libaubio-dev
  espeak-ng
  libtag1-dev
  gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good  # also the pitch-keeping tempo element (scaletempo)
  gstreamer1.0-tools
  xclip
  openbox
  python3
  desktop-file-utils
  dpkg-dev
  file
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
  fi
}

jobs=${JOBS:-$(nproc)}

configure() {
  local dir=$1; shift
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
}

configure_and_build() {
  configure "$@"
  cmake --build "$1" -j "$jobs"
}

# Builds only the targets of DIR whose names match REGEX (all when none match),
# so that a sanitizer run of a few test programs stays short on a small machine.
build_matching() {
  local dir=$1 regex=$2 targets
  targets=$(ninja -C "$dir" -t targets all | sed -n 's/^\([A-Za-z0-9_]*\): .*/\1/p' | grep -E "$regex" | sort -u || true)
  if [ -n "$targets" ]; then
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$jobs" --target $targets
  else
    cmake --build "$dir" -j "$jobs"
  fi
}

run_tests() {
  local dir=build flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) label=""
  case "${1:-}" in
    asan) dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DKIT_SANITIZE=address -DKIT_BENCH=OFF); shift ;;
    tsan) dir=build-tsan; flags=(-DCMAKE_BUILD_TYPE=Debug -DKIT_SANITIZE=thread -DKIT_BENCH=OFF); shift ;;
  esac
  label=${1:-}
  configure "$dir" "${flags[@]}"
  if [ -n "$label" ]; then build_matching "$dir" "$label"; else cmake --build "$dir" -j "$jobs"; fi
  export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1"
  export ASAN_OPTIONS="detect_leaks=1"
  export UBSAN_OPTIONS="print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
  local args=(--test-dir "$dir" --output-on-failure -j "$jobs" --timeout 180)
  [ -n "$label" ] && args+=(-L "$label")
  ctest "${args[@]}"
}

# Starts the host player with the demo song playing and the add-ons of the build.
# Its windows need a desktop; "--xvfb" runs it on a virtual one instead.
run_program() {
  if [ ! -f host/CMakeLists.txt ]; then
    echo "The stand-in host player does not exist yet: there is nothing to run."
    exit 1
  fi
  local xvfb=""
  if [ "${1:-}" = --xvfb ]; then
    xvfb=yes
    shift
  elif [ -z "${DISPLAY:-}" ]; then
    echo "./do run shows the player and the editor in windows, so it needs a desktop,"
    echo "and DISPLAY is not set. Run it from a graphical session, or on a virtual"
    echo "desktop that nobody sees (for a quick check that it starts):"
    echo "  ./do run --xvfb"
    exit 1
  fi
  echo "Building the player, its two add-ons and the demo song in build/ (about 20 seconds"
  echo "the first time on 15 cores; later only what changed is built)..."
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j "$jobs" --target orbeat
  echo "Starting build/host/orbeat --demo: press Space in the editor as each line begins."
  if [ -n "$xvfb" ]; then
    echo "Running on a virtual desktop; Ctrl+C ends it."
    exec xvfb-run -a -s "-screen 0 1280x800x24" build/host/orbeat --demo "$@"
  fi
  exec build/host/orbeat --demo "$@"
}

# Makes the Debian package of the player with its add-ons (build-package/*.deb),
# without the tests and benchmarks.
run_package() {
  configure build-package -DCMAKE_BUILD_TYPE=Release -DKIT_TESTS=OFF -DKIT_BENCH=OFF
  cmake --build build-package -j "$jobs"
  (cd build-package && cpack -G DEB > cpack.log 2>&1) || { cat build-package/cpack.log; exit 1; }
  ls build-package/*.deb
}

run_bench() {
  configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release
  for b in build-bench/bench/bench_*; do
    [ -x "$b" ] && "$b" "$@"
  done
}

# Runs every fuzz target first over each of its seeds, then for SECONDS more.
# With "keep", the inputs that found new coverage are merged into the target's
# corpus in fuzz/corpus, which stays as small as covers the same.
run_fuzz() {
  local seconds=${1:-30} keep=${2:-}
  configure build-fuzz -DCMAKE_BUILD_TYPE=Debug -DKIT_FUZZ=ON -DKIT_BENCH=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKIT_SANITIZE=address
  build_matching build-fuzz '^fuzz_'
  local work artifacts=$PWD/build-fuzz/artifacts
  work=$(mktemp -d)
  trap "rm -rf '$work'" EXIT
  mkdir -p "$artifacts"
  for f in build-fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    local name seeds corpus log
    name=$(basename "$f")
    seeds="fuzz/corpus/${name#fuzz_}"
    corpus="$work/$name"
    log="$work/$name.log"
    mkdir -p "$corpus" "$seeds"
    echo "== $name: its $(ls "$seeds" | wc -l) seeds, then ${seconds}s"
    if ! fuzz_env "$work" "$f" -runs=0 -artifact_prefix="$artifacts/$name-" "$seeds" > "$log" 2>&1 \
      || ! fuzz_env "$work" "$f" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" "$corpus" "$seeds" >> "$log" 2>&1; then
      tail -n 60 "$log"
      echo "$name found a fault; the input that shows it is in $artifacts"
      exit 1
    fi
    grep -E '^#[0-9]+' "$log" | tail -n 1
    if [ "$keep" = keep ]; then
      fuzz_env "$work" "$f" -merge=1 "$seeds" "$corpus" > "$log.merge" 2>&1 || { tail -n 20 "$log.merge"; exit 1; }
    fi
  done
}

# Runs a fuzz target with its own temporary home and a bounded memory and time
# per input.
fuzz_env() {
  local work=$1; shift
  HOME="$work" XDG_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work" "$@" -rss_limit_mb=2048 -timeout=20
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
  test) install_missing; run_tests "$@" ;;
  run) install_missing; run_program "$@" ;;
  package) install_missing; run_package "$@" ;;
  bench) install_missing; run_bench "$@" ;;
  fuzz) install_missing; run_fuzz "$@" ;;
  *) echo "usage: ./do run [--xvfb] | ./do test [asan|tsan] [LABEL] | ./do package | ./do bench | ./do fuzz [SECONDS [keep]]"; exit 2 ;;
esac
