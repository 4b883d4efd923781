/*
 * Runs a call and turns a thrown VbError into its number; other exceptions pass through.
 */
#include "support/VbErrors.h"

#include "core/platform/VbError.h"

namespace pel::test {

long errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace pel::test
