#!/usr/bin/env bash
# The layer check's verdicts on a small source tree: one file per case, each including one file, and the
# line the check must print for it (none where the include is allowed).
# Usage: check-layers-test.sh <path of check-layers.sh>
set -euo pipefail
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# file | include | the check's line for it ("" = allowed)
CASES=(
  'core/platform/db/A.cpp|core/platform/text/B.h|'
  'core/platform/A.h|core/common/B.h|src/core/platform/A.h:2: includes "core/common/B.h", a floor above its own'
  'core/common/C.cpp|core/platform/db/D.h|'
  'core/records/case/E.cpp|core/records/F.h|'
  'core/records/G.cpp|core/factor/H.h|src/core/records/G.cpp:2: includes "core/factor/H.h", a floor above its own'
  'core/factor/I.cpp|core/timeadjust/J.h|'
  'core/exchange/layouts/K.cpp|core/shell/L.h|src/core/exchange/layouts/K.cpp:2: includes "core/shell/L.h", a floor above its own'
  'core/shell/M.cpp|core/reports/N.h|'
  'core/areas/O.cpp|core/imports/P.h|'
  'core/methods/Q.cpp|gui/common/R.h|src/core/methods/Q.cpp:2: includes "gui/common/R.h", a floor above its own'
  'gui/screens/S.cpp|core/areas/T.h|'
  'gui/platform/U.cpp|gui/screens/V.h|'
  'core/reports/W.cpp|core/reports/forms/X.h|src/core/reports/W.cpp:2: includes "core/reports/forms/X.h": the report object never includes a form'"'"'s filler'
  'core/reports/Y.h|core/reports/form6/Z.h|src/core/reports/Y.h:2: includes "core/reports/form6/Z.h": the report object never includes a form'"'"'s filler'
  'core/reports/ProgramTemplates.cpp|core/reports/forms/X.h|'
  'core/reports/ClsRpt_CoRpt_Drivers.cpp|core/reports/form6/Z.h|'
  'core/reports/forms/AA.cpp|core/reports/form6/Z.h|'
  'core/reports/BB.cpp|core/reports/CC.h|'
  'core/platform/DD.cpp|QString|'
  'core/platform/EE.cpp|unknown/FF.h|'
  'other/GG.cpp|gui/HH.h|'
)

expected=()
for entry in "${CASES[@]}"; do
  IFS='|' read -r file include verdict <<<"$entry"
  mkdir -p "$tree/$(dirname "$file")"
  if [ "$include" = QString ]; then
    printf '// a system include\n#include <QString>\n' >"$tree/$file"
  else
    printf '// one include\n  #  include "%s" // why\n' "$include" >"$tree/$file"
  fi
  [ -n "$verdict" ] && expected+=("$verdict")
done
# A folder of the core without a floor is named, whatever it includes.
mkdir -p "$tree/core/newfolder"
expected+=("src/core/newfolder: folder has no floor in scripts/check-layers.sh")

fail=0
set +e
actual=$(bash "$check" "$tree")
status=$?
set -e
if [ "$status" -ne 1 ]; then
  echo "the check exited $status on a tree that breaks the rules, not 1"
  fail=1
fi
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(printf '%s\n' "$actual" | sort); then
  echo "the check's lines (>) differ from the expected ones (<)"
  fail=1
fi

# The same tree without the breaking files passes and says so.
for entry in "${CASES[@]}"; do
  IFS='|' read -r file _ verdict <<<"$entry"
  [ -n "$verdict" ] && rm "$tree/$file"
done
rmdir "$tree/core/newfolder"
set +e
actual=$(bash "$check" "$tree")
status=$?
set -e
if [ "$status" -ne 0 ] || [ "$actual" != "layers: every include points down" ]; then
  echo "a tree that keeps the rules: exit $status, said: $actual"
  fail=1
fi
exit "$fail"
