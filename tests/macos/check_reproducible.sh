#!/usr/bin/env bash
# Builds the universal bundle a second time, from scratch in another folder, and
# fails unless it has the same bytes as the first: one commit, one bundle.
#
#   check_reproducible.sh SOURCE_DIR OTHER_DIR TOOLS_DIR BUNDLE PYTHON
set -euo pipefail
source_dir=$1 other=$2 tools=$3 bundle=$4 python=$5
here=$(dirname "$0")
rm -rf "$other"
second=$("$source_dir/cmake/macos/build-bundle" "$source_dir" "$other" "$tools" 2>"$other.log") ||
  { cat "$other.log"; exit 1; }
"$python" "$here/check_bundle.py" same "$bundle" "$second"
"$python" "$here/check_bundle.py" same "$second" "$bundle"
# The second build's folder must not show either.
"$python" "$here/check_bundle.py" no-paths "$second" "$(cd "$other" && pwd)"
rm -rf "$other" "$other.log"
