#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

namespace pel::test {

// Points the user's home and trash at the test's own folder while it lives, so that a move to the
// trash never reaches the user's.
class TrashInTestFolder {
public:
    explicit TrashInTestFolder(const QString& home)
        : m_home(qgetenv("HOME")),
          m_dataHome(qgetenv("XDG_DATA_HOME")),
          m_hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/share")).toUtf8());
    }
    ~TrashInTestFolder() {
        qputenv("HOME", m_home);
        if (m_hadDataHome)
            qputenv("XDG_DATA_HOME", m_dataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    TrashInTestFolder(const TrashInTestFolder&) = delete;
    TrashInTestFolder& operator=(const TrashInTestFolder&) = delete;

private:
    QByteArray m_home, m_dataHome;
    bool m_hadDataHome;
};

}  // namespace pel::test
