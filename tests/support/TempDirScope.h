#pragma once

#include <QByteArray>
#include <QString>

namespace pel::test {

// Points the system's temporary folder (TMPDIR), and so the program's temporary folder, into the
// given folder (made when missing) for the scope's life, then puts it back as it was.
class TempDirScope {
public:
    explicit TempDirScope(const QString& folder);
    ~TempDirScope();
    TempDirScope(const TempDirScope&) = delete;
    TempDirScope& operator=(const TempDirScope&) = delete;

private:
    QByteArray m_old;
};

}  // namespace pel::test
