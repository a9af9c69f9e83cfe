#!/usr/bin/env bash
# Checks the #include lines of the whole tree against three walls, and fails
# with one line per breach:
#   1. A kit folder includes only the folders below it in the kit's order (the
#      README's Layout writes it down); folders of one level stand beside each
#      other and include neither one another nor anything above.
#   2. Only kit/interface/ includes Cairo, Pango or X11. Test programs that play
#      another X client of the server under test may include Xlib (the list
#      below); nothing else may.
#   3. The system's folders include no kit-private header (a private/ folder)
#      and not the test harness.
#   4. A folder of the system includes only the system's folders below it in
#      the system's order (the README writes it down), as in wall 1.
# Usage: check_includes.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The kit's folders, lowest level first.
declare -A level=(
  [support]=0
  [storage]=1 [textencoding]=1
  [app]=2
  [nodemonitor]=3 [interface]=3
  [translation]=4 [tracker]=4
  [harness]=5 [tools]=5
)

# The system's folders, lowest level first; core/ is what both add-ons share
# and the editing views read.
declare -A system_level=(
  [hostapi]=0 [framework]=0
  [lyrics]=1
  [player]=2 [core]=2 [songtags]=2
  [editor]=3
  [plugin]=4
  [host]=5 [displayer]=5
)

# Test and benchmark programs that act as a second X client (to look at or
# drive the display under test), allowed to include Xlib.
x_clients=(
  tests/kit/interface/TestX11Display.cpp
  tests/kit/interface/TestX11Menus.cpp
  tests/kit/interface/TestX11Drop.cpp
  tests/kit/interface/X11TestSupport.h
  tests/kit/interface/X11TestSupport.cpp
  tests/kit/interface/text/TestX11TextView.cpp
  tests/framework/ui/TestX11ToolTip.cpp
  tests/plugin/TestX11EditorWalk.cpp
  tests/host/TestX11WindowGone.cpp
  tests/plugin/TestX11Desktop.cpp
  tests/plugin/X11Walk.h
  tests/plugin/X11Walk.cpp
  tests/plugin/TestX11LostDisplay.cpp
  bench/bench_interface_x11.cpp
  bench/bench_stamps.cpp
)

system_folders='^(lyrics|songtags|framework|core|plugin|editor|player|host|displayer|hostapi)/'

failures=0
breach() {
  echo "$1: $2"
  failures=$((failures + 1))
}

is_x_client() {
  local file=$1 allowed
  for allowed in "${x_clients[@]}"; do
    [ "$file" = "$allowed" ] && return 0
  done
  return 1
}

check_kit_order() {
  local where=$1 file=$2 target=$3
  local own=${file#kit/}
  own=${own%%/*}
  local other=${target%%/*}
  [ "$target" = "$other" ] && return 0
  [ -n "${level[$other]+set}" ] || return 0
  [ "$other" = "$own" ] && return 0
  if [ -z "${level[$own]+set}" ]; then
    breach "$where" "kit/$own/ has no place in the kit's folder order (add it to this script and the README)"
  elif [ "${level[$other]}" -ge "${level[$own]}" ]; then
    breach "$where" "kit/$own/ includes $target, which is not below it in the kit's folder order"
  fi
}

system_folder() {
  case "$1" in
    */*) echo "${1%%/*}" ;;
  esac
}

check_system_order() {
  local where=$1 file=$2 target=$3
  local own other
  own=$(system_folder "$file")
  other=$(system_folder "$target")
  [ -n "$other" ] && [ -n "${system_level[$other]+set}" ] || return 0
  [ "$other" = "$own" ] && return 0
  if [ "${system_level[$other]}" -ge "${system_level[$own]}" ]; then
    breach "$where" "$own/ includes $target, which is not below it in the system's order"
  fi
}

check_graphics() {
  local where=$1 file=$2 target=$3
  case "$file" in kit/interface/*) return 0 ;; esac
  if [[ "$target" =~ ^(cairo|pango) ]]; then
    breach "$where" "includes $target; only kit/interface/ uses Cairo and Pango"
  elif [[ "$target" =~ ^X11/ ]] && ! is_x_client "$file"; then
    breach "$where" "includes $target; only kit/interface/ uses X11"
  fi
}

check_private() {
  local where=$1 file=$2 target=$3
  [[ "$file" =~ $system_folders ]] || return 0
  local other=${target%%/*}
  [ -n "${level[$other]+set}" ] || return 0
  if [[ "$target" =~ (^|/)private/ ]]; then
    breach "$where" "includes the kit-private header $target"
  elif [ "$other" = harness ]; then
    breach "$where" "includes the test harness $target"
  fi
}

while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  number=${rest%%:*}
  text=${rest#*:}
  [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\<\"]([^\>\"]+)[\>\"] ]] || continue
  target=${BASH_REMATCH[1]}
  where="$file:$number"
  case "$file" in kit/*) check_kit_order "$where" "$file" "$target" ;; esac
  [[ "$file" =~ $system_folders ]] && check_system_order "$where" "$file" "$target"
  check_graphics "$where" "$file" "$target"
  check_private "$where" "$file" "$target"
done < <(find . \( -path './build*' -o -path './.*' \) -prune -o \
    -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \) -print \
  | sed 's#^\./##' | sort | xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include' /dev/null)

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) break the layering"
  exit 1
fi
echo "includes follow the layering"
