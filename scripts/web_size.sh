#!/usr/bin/env bash
# Prints what the web page downloads before its first frame, each file's raw
# and gzip -9 size, and the total after gzip against the budget.
#
#   scripts/web_size.sh [SITE_DIR]     (default: build/web)
#
# The first frame needs the page, every file it names in a src or href (its
# script, style and manifest), the game's script and its .wasm (and .data),
# and the fonts and models the renderer loads as it starts: the ones
# assets.json lists (under assets/), else those under fonts/ and models/.
# The manifest's icons and the service worker come later (the browser
# fetches them once the page runs) and are listed apart, uncounted, with
# every other file of the folder that the page does not name: among them the
# program's second part (zorvane.deferred.wasm), which the page fetches once
# its first frame is up. A folder with
# no index.html (the web assets on their own, web-assets/ in a host build)
# counts everything but its icons.
# Exit status: 0 within the budget, 1 over it, 2 bad use.
set -euo pipefail

BUDGET=130000  # bytes after gzip -9: 130 KB

site=${1:-build/web}
if [ ! -d "$site" ]; then
  echo "web_size: no folder $site (build the web preset, or name a folder)" >&2
  exit 2
fi
cd "$site"

declare -A counted=()
order=()
count() {
  local f=${1#./}
  [ -f "$f" ] || return 0
  [ -n "${counted[$f]:-}" ] && return 0
  counted[$f]=1
  order+=("$f")
}

# The files a page or script names by a relative path.
references() {
  grep -oE '(src|href)="[^"#?]+"' "$1" | sed -E 's/^(src|href)="//; s/"$//' | grep -vE '^([a-z]+:|//|/)' || true
}
# A JSON file's list of texts: the whole file if it is a list, else the
# "src" of each entry of its "icons" (a web manifest's).
json_names() {
  python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
for x in (d if isinstance(d, list) else [i.get("src", "") for i in d.get("icons", [])]):
    print(str(x).lstrip("./") if str(x).startswith("./") else x)' "$1"
}
# The service worker the page registers, if it says so in a form this can read.
worker=
declare -A later_names=()
if [ -f index.html ]; then
  worker=$(grep -ohE "serviceWorker\.register\(['\"][^'\"]+['\"]" index.html ./*.js 2>/dev/null |
    sed -E "s/.*\(['\"]//; s/['\"]$//; s|^\./||" | head -n 1 || true)
  [ -n "$worker" ] && later_names[$worker]=1
  count index.html
  while IFS= read -r ref; do
    [ -n "${later_names[$ref]:-}" ] && continue
    count "$ref"
    case "$ref" in
      *.webmanifest | manifest.json)
        while IFS= read -r icon; do later_names[$icon]=1; done < <(json_names "$ref")
        ;;
    esac
  done < <(references index.html)
  # The page's icons are the manifest's; the browser fetches them when it
  # has the page up, for its tab and its home screen.
  for f in "${order[@]}"; do
    if [ -n "${later_names[$f]:-}" ]; then
      unset "counted[$f]"
    fi
  done
  kept=()
  for f in "${order[@]}"; do [ -n "${counted[$f]:-}" ] && kept+=("$f"); done
  order=("${kept[@]}")
  # A script that loads a .wasm of its name is the game's, however the page starts it.
  for f in *.js; do
    if [ -f "$f" ] && [ "$f" != "$worker" ] && [ -f "${f%.js}.wasm" ] && grep -qF "${f%.js}.wasm" "$f"; then
      count "$f"
      count "${f%.js}.wasm"
      count "${f%.js}.data"
    fi
  done
fi
# The game's files: the list the page fetches them by, else its folders.
if [ -f assets.json ]; then
  count assets.json
  while IFS= read -r f; do
    if [ -f "assets/$f" ]; then count "assets/$f"; else count "$f"; fi
  done < <(json_names assets.json)
else
  while IFS= read -r f; do count "$f"; done < <(find fonts models -type f 2>/dev/null | sort)
fi
if [ ! -f index.html ]; then
  while IFS= read -r f; do
    case "$f" in icons/*) ;; *) count "$f" ;; esac
  done < <(find . -type f | sed 's|^\./||' | sort)
fi

gz() { gzip -9 -n -c "$1" | wc -c; }
total_raw=0
total_gz=0
printf '%-40s %10s %10s\n' "before the first frame" "raw" "gzip -9"
for f in "${order[@]}"; do
  raw=$(stat -c %s "$f")
  packed=$(gz "$f")
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + packed))
  printf '%-40s %10d %10d\n' "$f" "$raw" "$packed"
done
printf '%-40s %10d %10d\n' "total" "$total_raw" "$total_gz"
printf '%-40s %10s %10d\n' "budget" "" "$BUDGET"

later=()
while IFS= read -r f; do
  [ -n "${counted[$f]:-}" ] || later+=("$f")
done < <(find . -type f | sed 's|^\./||' | sort)
if [ ${#later[@]} -gt 0 ]; then
  printf '\n%-40s %10s %10s\n' "fetched later, not counted" "raw" "gzip -9"
  for f in "${later[@]}"; do printf '%-40s %10d %10d\n' "$f" "$(stat -c %s "$f")" "$(gz "$f")"; done
fi

if [ "$total_gz" -gt "$BUDGET" ]; then
  echo "web_size: $total_gz bytes after gzip -9, $((total_gz - BUDGET)) over the budget of $BUDGET" >&2
  exit 1
fi
echo "web_size: $total_gz bytes after gzip -9, $((BUDGET - total_gz)) under the budget of $BUDGET"
