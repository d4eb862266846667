#!/usr/bin/env bash
# Checks the source levels of src/README.md: Qt is included only in src/platform/qt, windows.h
# only in the Windows files of the file seam (src/core/*_win32.cpp), in src/platform/win32 and in
# their tests, and each folder includes only itself and the levels it may use. Prints every
# offending line; exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"

# folder -> the folders its includes may name (platform means the interface only)
declare -A allowed=(
    [app]="app surfaces exchange tiles document core platform resources"
    [surfaces]="surfaces exchange tiles document core platform"
    [exchange]="exchange tiles document core platform"
    [tiles]="tiles document core platform"
    [document]="document core platform"
    [core]="core platform"
    [platform]="platform"
    [platform/scripted]="platform platform/scripted"
    [platform/qt]="platform platform/qt"
    [platform/win32]="platform platform/win32"
    [sheet]="sheet exchange tiles document core platform"
    [resources]="resources platform"
)

failed=0
report() {
    echo "layering: $1" >&2
    failed=1
}

while IFS= read -r file; do
    case "$file" in
        platform/qt/*) folder=platform/qt ;;
        platform/scripted/*) folder=platform/scripted ;;
        platform/win32/*) folder=platform/win32 ;;
        */*) folder=${file%%/*} ;;
        *) folder=. ;;
    esac
    if [ "$folder" = . ]; then
        continue # main.cpp and sheet_main.cpp put the program together from the top
    fi
    if [ -z "${allowed[$folder]+set}" ]; then
        report "$file: folder $folder is not in the table of levels"
        continue
    fi
    while IFS= read -r line; do
        number=${line%%:*}
        text=${line#*:}
        if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q|Qt)[A-Za-z/]*(\.h)?\> ]] &&
            [ "$folder" != platform/qt ]; then
            report "$file:$number: Qt is included outside src/platform/qt: $text"
            continue
        fi
        if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target=${BASH_REMATCH[1]}
            case "$target" in
                platform/qt/*) used=platform/qt ;;
                platform/scripted/*) used=platform/scripted ;;
                platform/win32/*) used=platform/win32 ;;
                */*) used=${target%%/*} ;;
                *) continue ;;
            esac
            ok=0
            for level in ${allowed[$folder]}; do
                [ "$level" = "$used" ] && ok=1
            done
            if [ "$ok" = 0 ]; then
                report "$file:$number: $folder may not include $target"
            fi
        fi
    done < <(grep -n 'include' "$file" || true)
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sed 's|^\./||' | sort)

# windows.h belongs to the Windows side of the file seam and the Windows platform alone, and to
# their tests (tests/win32, tests/*/*_win32_test.cpp): nothing else in the source, the tests, the
# benchmarks or the fuzzers includes it.
cd ..
while IFS= read -r line; do
    file=${line%%:*}
    case "$file" in
        src/core/*_win32.cpp | src/platform/win32/* | tests/win32/* | tests/*/*_win32_test.cpp)
            continue ;;
    esac
    report "$line: windows.h is included outside src/core/*_win32.cpp and src/platform/win32"
done < <(grep -rniE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]windows\.h[>"]' \
    src tests bench fuzz tools 2>/dev/null || true)

exit "$failed"
