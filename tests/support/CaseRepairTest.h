#pragma once

#include "support/TestApp.h"

#include <QDir>
#include <QString>

namespace pel::test {

// A test of the repair of a case's main file: the case folder in the test's program folder, and
// the names the repair works with beside the file (its journal, the copy of the file as it was,
// the journal it sets aside).
class CaseRepairTest : public AppTest {
protected:
    QString folder() {
        const QString path = app.path(QStringLiteral("case"));
        QDir().mkpath(path);
        return path;
    }
    QString osmira() { return folder() + QStringLiteral("/Osmira.MDB"); }
    QString journal() { return osmira() + QStringLiteral("-journal"); }
    QString kept() { return osmira() + QStringLiteral(".修復前"); }
    QString keptJournal() { return journal() + QStringLiteral(".set-aside"); }
};

}  // namespace pel::test
