#!/usr/bin/env bash
# Checks that the source tree's floors point one way: a file of the core includes only its own floor
# and those below it, and the core never includes the gui library.
# Prints every include that breaks the rule (file, line, include) and exits 1 when there is one.
# Usage: check-layers.sh [source folder]   (default: the src folder beside this script)
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/../src" && pwd)}"

# The floors of the core, lowest first; the folders on one line share a floor.
FLOORS=(
  "platform"
  "common"
  "records"
  "exchange factor timeadjust"
  "reports shell"
  "areas differential editors methods imports"
)
GUI_FLOOR=${#FLOORS[@]}   # src/gui stands above the whole core

# Within the reports floor, the fillers and templates of the forms (forms/, form6/) stand on the report
# object: they may include the files directly in core/reports, which include neither of them, except the
# two files that gather every form: the list of the program's templates and the batch that runs them.
REPORT_FORM_FOLDERS="core/reports/forms/ core/reports/form6/"
REPORT_GATHERERS="core/reports/ProgramTemplates.cpp core/reports/ClsRpt_CoRpt_Drivers.cpp"

declare -A floor_of
for i in "${!FLOORS[@]}"; do
  for folder in ${FLOORS[$i]}; do floor_of[core/$folder]=$i; done
done
floor_of[gui]=$GUI_FLOOR

# The floor of a path below src ("core/records/case/X.h" → records' floor); empty when unknown.
floor_of_path() {
  local path="$1"
  case "$path" in
    gui/*) echo "$GUI_FLOOR" ;;
    core/*)
      local folder="${path#core/}"
      folder="core/${folder%%/*}"
      echo "${floor_of[$folder]:-}" ;;
    *) echo "" ;;
  esac
}

# True when a file directly in core/reports (not a gatherer) includes a file of a form folder.
report_object_includes_form() {
  local rel="$1" include="$2" folder
  case "$rel" in
    core/reports/*/*) return 1 ;;
    core/reports/*) ;;
    *) return 1 ;;
  esac
  case " $REPORT_GATHERERS " in *" $rel "*) return 1 ;; esac
  for folder in $REPORT_FORM_FOLDERS; do
    case "$include" in "$folder"*) return 0 ;; esac
  done
  return 1
}

status=0
# Every folder of the core must have a floor, so that a new folder is placed on purpose.
for dir in "$src"/core/*/; do
  name="core/$(basename "$dir")"
  if [ -z "${floor_of[$name]:-}" ]; then
    echo "src/$name: folder has no floor in scripts/check-layers.sh"
    status=1
  fi
done

while IFS= read -r -d '' file; do
  rel="${file#"$src"/}"
  own=$(floor_of_path "$rel")
  [ -n "$own" ] || continue
  while IFS=: read -r line include; do
    target=$(floor_of_path "$include")
    [ -n "$target" ] || continue
    if [ "$target" -gt "$own" ]; then
      echo "src/$rel:$line: includes \"$include\", a floor above its own"
      status=1
    elif report_object_includes_form "$rel" "$include"; then
      echo "src/$rel:$line: includes \"$include\": the report object never includes a form's filler"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/' || true)
done < <(find "$src/core" "$src/gui" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

if [ "$status" -eq 0 ]; then
  echo "layers: every include points down"
fi
exit "$status"
