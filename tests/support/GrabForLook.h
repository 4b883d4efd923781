#pragma once

#include <QDir>
#include <QWidget>

namespace pel::test {

// Saves what the window shows as <name>.png in the folder PEL_GRAB_DIR names, for a person to look
// at; nothing when it names none.
inline void grabForLook(QWidget* window, const char* name) {
    const QString folder = qEnvironmentVariable("PEL_GRAB_DIR");
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
}

}  // namespace pel::test
