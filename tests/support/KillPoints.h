#pragma once

#include <functional>

namespace pel::test {

// The first kill point n (from 1) at which `holds(n)` is true, for a `holds` that is false up to
// some point and true from there on (a kill at the n-th file operation leaves a state that every
// later kill leaves too: the file replaced, a name made): found by doubling, then halving, in a
// few dozen kills rather than one at every point. 1 << 20 when none below it holds.
long firstKillPointWhere(const std::function<bool(long n)>& holds);

}  // namespace pel::test
