#pragma once

#include "core/platform/VbError.h"
#include "core/reports/ReportOutput.h"

#include <QStringList>

namespace pel::test {

// A report output for tests: each call becomes one line of `calls`, the sheets by name
// ("preview 1: 3, 3 (2)", "print 2: 9-1", "pdf <path>: 4-1"), so a test states what reached the
// paper as a list. With `failPrint` set, print throws as an unusable printer does.
class RecordingOutput : public ReportOutput {
public:
    void print(const QList<ReportSheet>& sheets, int nCopies) override {
        if (failPrint)
            throw VbError(482, QStringLiteral("プリンタ エラーです。"));
        calls << QStringLiteral("print %1: ").arg(nCopies) + names(sheets);
    }
    void preview(const QList<ReportSheet>& sheets, int nCopies) override {
        calls << QStringLiteral("preview %1: ").arg(nCopies) + names(sheets);
    }
    bool writePdf(const QList<ReportSheet>& sheets, const QString& path, QString&) override {
        calls << QStringLiteral("pdf %1: ").arg(path) + names(sheets);
        return true;
    }

    static QString names(const QList<ReportSheet>& sheets) {
        QStringList list;
        for (const ReportSheet& s : sheets)
            list << s.book->sheet(s.sheetIndex).name();
        return list.join(QStringLiteral(", "));
    }

    QStringList calls;
    bool failPrint = false;
};

}  // namespace pel::test
