#!/usr/bin/env bash
# Checks that the source tree's floors point one way: a file of the core includes only its own floor
# and those below it, and the core never includes the gui library.
# Prints every include that breaks the rule (file, line, include) and exits 1 when there is one.
# Usage: check-layers.sh [source folder]   (default: the src folder beside this script)
#
# The includes of the whole tree are read in one pass (one grep, one awk): a process per file or per
# include costs minutes on a busy machine.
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

# Within the reports floor, the fillers and templates of the forms (forms/, form6/) stand on the report
# object: they may include the files directly in core/reports, which include neither of them, except the
# two files that gather every form: the list of the program's templates and the batch that runs them.
REPORT_FORM_FOLDERS="core/reports/forms/ core/reports/form6/"
REPORT_GATHERERS="core/reports/ProgramTemplates.cpp core/reports/ClsRpt_CoRpt_Drivers.cpp"

floors=$(IFS=';'; echo "${FLOORS[*]}")
cd "$src"

# Every folder of the core must have a floor, so that a new folder is placed on purpose.
folders=()
for dir in core/*/; do
  [ -d "$dir" ] && folders+=("${dir%/}")
done

{
  printf '%s\n' "${folders[@]/#/folder:}"
  find core gui -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null |
    xargs -0 -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true
} | awk -v floors="$floors" -v forms="$REPORT_FORM_FOLDERS" -v gatherers="$REPORT_GATHERERS" '
BEGIN {
  rows = split(floors, row, ";")
  for (i = 1; i <= rows; i++) {
    n = split(row[i], folder, " ")
    for (j = 1; j <= n; j++) floorOf["core/" folder[j]] = i - 1
  }
  guiFloor = rows  # src/gui stands above the whole core
  formCount = split(forms, formFolder, " ")
  n = split(gatherers, gatherer, " ")
  for (j = 1; j <= n; j++) isGatherer[gatherer[j]] = 1
  status = 0
}

# The floor of a path below src ("core/records/case/X.h" is on records floor); -1 when unknown.
function floor(path,   rest, slash, name) {
  if (path ~ /^gui\//) return guiFloor
  if (path !~ /^core\//) return -1
  rest = substr(path, 6)
  slash = index(rest, "/")
  name = "core/" (slash ? substr(rest, 1, slash - 1) : rest)
  return (name in floorOf) ? floorOf[name] : -1
}

# True when a file directly in core/reports (not a gatherer) includes a file of a form folder.
function reportObjectIncludesForm(file, include,   k) {
  if (file !~ /^core\/reports\// || substr(file, 14) ~ /\// || (file in isGatherer)) return 0
  for (k = 1; k <= formCount; k++)
    if (index(include, formFolder[k]) == 1) return 1
  return 0
}

/^folder:/ {
  name = substr($0, 8)
  if (!(name in floorOf)) {
    print "src/" name ": folder has no floor in scripts/check-layers.sh"
    status = 1
  }
  next
}

{
  # file:line:#include "path" ...
  colon = index($0, ":")
  file = substr($0, 1, colon - 1)
  rest = substr($0, colon + 1)
  colon = index(rest, ":")
  line = substr(rest, 1, colon - 1)
  text = substr(rest, colon + 1)
  quote = index(text, "\"")
  text = substr(text, quote + 1)
  quote = index(text, "\"")
  if (!quote) next
  include = substr(text, 1, quote - 1)

  own = floor(file)
  if (own < 0) next
  target = floor(include)
  if (target < 0) next
  if (target > own) {
    print "src/" file ":" line ": includes \"" include "\", a floor above its own"
    status = 1
  } else if (reportObjectIncludesForm(file, include)) {
    print "src/" file ":" line ": includes \"" include "\": the report object never includes a form" "\047" "s filler"
    status = 1
  }
}

END {
  if (status == 0) print "layers: every include points down"
  exit status
}
'
