#pragma once

#include <QString>

#include <functional>
#include <sys/types.h>

namespace pel::test {

// Another account of the machine (the tests run as root, which may do anything: what another
// account does is done by a process that has become one).
constexpr uid_t kOtherAccount = 65534;

// Whether this process can become another account (it runs as root); a test that needs one skips
// otherwise.
bool anotherAccountCanBeTaken();

// Runs the steps in a child process that has become the other account (its user, `group` as its
// only group), as that account would make them: the folder is opened before, and the steps reach
// what it holds from its descriptor, as far as the folder's own permissions let another account
// (the test's folders above it are the test's alone). True when the child became the account and
// the steps answered true.
bool asAnotherAccount(const QString& folder, const std::function<bool(int folder)>& steps,
                      gid_t group = kOtherAccount);

}  // namespace pel::test
