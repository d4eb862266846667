# Sourced by the Windows scripts: which DLLs the programs need, and a Wine prefix that holds no
# more than a clean Windows does.
#   win32_check_imports EXE...   fails, naming the DLL, when a program imports a DLL that is not
#                                part of every Windows (a library to be linked statically)
#   win32_strip_prefix PREFIX    removes from the prefix's system folders every DLL that Wine's
#                                own package does not ship and its own DLLs do not import, which
#                                would hide a program's need of it (Debian's Wine puts a
#                                zlib1.dll into every prefix, which its user32.dll imports: that
#                                one stays, and only the import check tells it is not needed)

# DLLs that come with every Windows, lower case and without ".dll".
win32_system_dlls="advapi32 comctl32 comdlg32 gdi32 kernel32 msvcrt ole32 oleaut32 shell32
shlwapi user32 uxtheme version"

win32_listed() {
  local name=$1 each
  shift
  for each in "$@"; do
    [ "$each" = "$name" ] && return 0
  done
  return 1
}

win32_check_imports() {
  local exe dll name failed=0
  for exe in "$@"; do
    local -a dlls=()
    mapfile -t dlls < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: *//p')
    if [ "${#dlls[@]}" -eq 0 ]; then
      echo "$exe: no import table found" >&2
      failed=1
      continue
    fi
    for dll in "${dlls[@]}"; do
      name="${dll,,}"
      name="${name%.dll}"
      # shellcheck disable=SC2086 # the list's words
      if ! win32_listed "$name" $win32_system_dlls; then
        echo "$exe imports $dll, which Windows does not have: link it statically" >&2
        failed=1
      fi
    done
  done
  return "$failed"
}

win32_strip_prefix() {
  local prefix=$1 folder file name each wine_dir=""
  # Wine's own DLLs, as its package lists them (Debian's libwine), and the folder they are in.
  local -A own=()
  while IFS= read -r each; do
    wine_dir="${each%/*}"
    each="${each##*/}"
    own[${each,,}]=1
  done < <(dpkg-query -L libwine:amd64 2>/dev/null | grep -i '/x86_64-windows/[^/]*\.dll$' || true)
  for folder in "$prefix/drive_c/windows/system32" "$prefix/drive_c/windows/syswow64"; do
    [ -d "$folder" ] || continue
    for file in "$folder"/*.[dD][lL][lL]; do
      [ -f "$file" ] || continue
      name="${file##*/}"
      name="${name,,}"
      # Without the package's list only the ones known to come from elsewhere go.
      if [ "${#own[@]}" -gt 0 ]; then
        [ -n "${own[$name]:-}" ] && continue
      else
        case "$name" in zlib*.dll | lib*.dll) ;; *) continue ;; esac
      fi
      # One that Wine's own DLLs import stays, or nothing would start: Debian builds Wine's
      # user32.dll over zlib1.dll. The programs' import tables tell that they do not need it.
      if [ -n "$wine_dir" ] && grep -qaiF -- "$name" "$wine_dir"/*.dll; then
        echo "kept in the Wine prefix, as Wine's own DLLs import it: $name"
        continue
      fi
      echo "removed from the Wine prefix: ${file#"$prefix"/}"
      rm -f "$file"
    done
  done
}
