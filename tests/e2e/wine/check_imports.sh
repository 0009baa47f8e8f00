#!/usr/bin/env bash
# The Windows program must run on its own: a GUI program whose import table
# names only the system's DLLs (its C/C++ runtime is linked in statically).
# EXTRA names further system DLLs that program may import (the screensaver
# keeps its settings in the registry, which is advapi32's, and opens the
# system's Open dialog for its pictures, comdlg32's).
#   check_imports.sh OBJDUMP PROGRAM.exe [EXTRA.DLL...]
set -euo pipefail
OBJDUMP="$1"
PROGRAM="$2"
shift 2
EXTRA=("$@")
HEADERS="$("$OBJDUMP" -p "$PROGRAM")"

grep -Eq 'Subsystem[[:space:]]+00000002' <<<"$HEADERS" || { echo "not a Windows GUI program" >&2; exit 1; }

mapfile -t DLLS < <(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$HEADERS" | tr '[:lower:]' '[:upper:]' | tr -d '\r')
[ "${#DLLS[@]}" -gt 0 ] || { echo "no import table found" >&2; exit 1; }
printf 'imports: %s\n' "${DLLS[*]}"

STATUS=0
for DLL in "${DLLS[@]}"; do
  case "$DLL" in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | OPENGL32.DLL | GLU32.DLL | MSVCRT.DLL) ;;
    *)
      if ! printf '%s\n' "${EXTRA[@]}" | grep -qx "$DLL"; then
        echo "imports a DLL that is not the system's: $DLL" >&2
        STATUS=1
      fi
      ;;
  esac
done
for NEEDED in KERNEL32.DLL USER32.DLL GDI32.DLL OPENGL32.DLL GLU32.DLL; do
  printf '%s\n' "${DLLS[@]}" | grep -qx "$NEEDED" || { echo "does not import $NEEDED" >&2; STATUS=1; }
done
exit "$STATUS"
