#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted with the project's .clang-format.
# Prints the files that are not; `clang-format -i` on them mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
# All files in one run; only when some are not formatted, one run each, to name them.
if clang-format --style=file --dry-run --Werror "${files[@]}" >/dev/null 2>&1; then
    exit 0
fi
unformatted=()
for file in "${files[@]}"; do
    if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done
if [ "${#unformatted[@]}" -ne 0 ]; then
    echo "format: not formatted with .clang-format (run clang-format -i on them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
