#!/usr/bin/env bash
# Times the content build of a configured build folder (default build/test):
# from scratch (every package, film cache and stage removed; the builder
# itself already built) and incremental (nothing changed, then one string
# file touched).
#   bench/content_build_time.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/test}"
cmake --build "$build" --target vekcontent >/dev/null

seconds() {
  local start end
  start=$(date +%s.%N)
  cmake --build "$build" --target content >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}

rm -f "$build"/program/*.pac
find "$build/content" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
echo "from scratch:            $(seconds) s"
echo "nothing changed:         $(seconds) s"
touch content/lang_en/launcher.utf8
echo "one string file changed: $(seconds) s"
