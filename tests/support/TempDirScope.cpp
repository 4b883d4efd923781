#include "support/TempDirScope.h"

#include <QDir>

namespace pel::test {

TempDirScope::TempDirScope(const QString& folder) : m_old(qgetenv("TMPDIR")) {
    QDir().mkpath(folder);
    qputenv("TMPDIR", folder.toUtf8());
}

TempDirScope::~TempDirScope() {
    if (m_old.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_old);
}

}  // namespace pel::test
