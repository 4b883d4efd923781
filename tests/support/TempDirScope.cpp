/*
 * Swaps two environment variables for a scope's life, saving both before either is changed.
 */
#include "support/TempDirScope.h"

#include <QDir>

namespace pel::test {

namespace {
// A null value means the variable was not set before, which differs from set but empty.
void putBack(const char* name, const QByteArray& value) {
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}
}  // namespace

TempDirScope::TempDirScope(const QString& folder) : m_old(qgetenv("TMPDIR")), m_runtime(qgetenv("XDG_RUNTIME_DIR")) {
    QDir().mkpath(folder);
    qputenv("TMPDIR", folder.toUtf8());
    qunsetenv("XDG_RUNTIME_DIR");
}

TempDirScope::~TempDirScope() {
    putBack("TMPDIR", m_old);
    putBack("XDG_RUNTIME_DIR", m_runtime);
}

}  // namespace pel::test
