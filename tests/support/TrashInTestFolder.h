#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

namespace pel::test {

// Points the user's home, trash and folders (documents …) at the test's own folder while it lives,
// so that a move to the trash or a look into the documents folder never reaches the user's.
class TrashInTestFolder {
public:
    explicit TrashInTestFolder(const QString& home)
        : m_home(qgetenv("HOME")),
          m_dataHome(qgetenv("XDG_DATA_HOME")),
          m_hadDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
          m_configHome(qgetenv("XDG_CONFIG_HOME")),
          m_hadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/share")).toUtf8());
        // The user's folders are named in the configuration folder's user-dirs.dirs.
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    }
    ~TrashInTestFolder() {
        qputenv("HOME", m_home);
        putBack("XDG_DATA_HOME", m_dataHome, m_hadDataHome);
        putBack("XDG_CONFIG_HOME", m_configHome, m_hadConfigHome);
    }
    TrashInTestFolder(const TrashInTestFolder&) = delete;
    TrashInTestFolder& operator=(const TrashInTestFolder&) = delete;

private:
    static void putBack(const char* name, const QByteArray& value, bool wasSet) {
        if (wasSet)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    QByteArray m_home, m_dataHome;
    bool m_hadDataHome;
    QByteArray m_configHome;
    bool m_hadConfigHome;
};

}  // namespace pel::test
