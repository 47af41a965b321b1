#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it;
# with --fix, formats them instead. Generated files ("do not edit" on their
# first line) are left as their generator writes them.
set -euo pipefail
cd "$(dirname "$0")/.."
files=()
while IFS= read -r f; do
  head -n1 "$f" | grep -q "do not edit" || files+=("$f")
done < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
  grep -o '^[^:]*\.\(cpp\|h\):[0-9]*' "$report" | sort -u -t: -k1,1
  echo "clang-format drift in the files above: ./tools/check-format.sh --fix" >&2
  exit 1
fi
echo "Format: ${#files[@]} C++ files as clang-format makes them."
