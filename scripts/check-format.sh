#!/usr/bin/env bash
# Fails when any C++ source of the project differs from what clang-format
# makes of it (.clang-format at the root).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang-format-14 >&2
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
echo "clang-format: sin diferencias"
