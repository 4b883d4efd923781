#pragma once

#include <QString>
#include <QStringList>

namespace pel::test {

// Makes a folder and every file directly in it a place that cannot be written, as a CD or a
// write-protected stick is, until the scope ends: nothing can be created, removed or renamed in
// the folder and no file of it can be written. Permissions do not stop the superuser, so a test
// running as root marks the folder and its files immutable (the file system's own refusal, which
// binds root too); otherwise their write permissions are taken away.
//
//     ReadOnlyPlace place(folder);
//     if (!place.holds()) GTEST_SKIP() << place.why();
//
// holds() checks that a write into the folder is really refused.
class ReadOnlyPlace {
public:
    explicit ReadOnlyPlace(const QString& folder);
    ~ReadOnlyPlace();
    ReadOnlyPlace(const ReadOnlyPlace&) = delete;
    ReadOnlyPlace& operator=(const ReadOnlyPlace&) = delete;

    bool holds() const { return m_holds; }
    QString why() const { return m_why; }
    // Makes the place writable again before the scope ends.
    void release();

private:
    QString m_folder;
    QStringList m_marked;  // the folder and its files, as they were marked
    bool m_immutable = false;
    bool m_holds = false;
    QString m_why;
};

}  // namespace pel::test
