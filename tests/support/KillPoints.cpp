/*
 * Searches for a threshold by calling the predicate at few points.
 */
#include "support/KillPoints.h"

namespace pel::test {

long firstKillPointWhere(const std::function<bool(long n)>& holds) {
    long after = 1;
    while (after < (1L << 20) && !holds(after))
        after *= 2;
    // If 5 is the first point, doubling stops at 8 and halving tries 6, then 5.
    for (long before = after / 2; after - before > 1;) {
        const long mid = (before + after) / 2;
        (holds(mid) ? after : before) = mid;
    }
    return after;
}

}  // namespace pel::test
