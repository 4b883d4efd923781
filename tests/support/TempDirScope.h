#pragma once

#include <QByteArray>
#include <QString>

namespace pel::test {

// Points the system's temporary folder (TMPDIR), and so the program's temporary folder, into the
// given folder (made when missing) for the scope's life, then puts it back as it was. The desktop's
// runtime folder is hidden meanwhile: the program's private folder is then in that folder too.
class TempDirScope {
public:
    explicit TempDirScope(const QString& folder);
    ~TempDirScope();
    TempDirScope(const TempDirScope&) = delete;
    TempDirScope& operator=(const TempDirScope&) = delete;

private:
    QByteArray m_old;
    QByteArray m_runtime;
};

}  // namespace pel::test
