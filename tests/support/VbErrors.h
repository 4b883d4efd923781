#pragma once

#include <functional>

namespace pel::test {

// The number of the VbError the call raises, 0 when it raises none.
long errorNumberOf(const std::function<void()>& call);

}  // namespace pel::test
