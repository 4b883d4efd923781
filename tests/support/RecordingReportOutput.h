#pragma once

#include "core/common/ReportOutput.h"
#include "core/platform/VbError.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace pel::test {

// A report output for tests: keeps every call with the sheets it was given, so a test can look
// at what would have been printed, previewed or written, or state it as lines of sheet names
// ("preview 1: 3, 3 (2)", "print 2: 9-1", "pdf <path>: 4-1"). writePdf writes a small file at the
// path (so that what opens it finds one) unless `pdfFails` is set; with `failPrint` set, print
// throws as an unusable printer does.
class RecordingReportOutput : public ReportOutput {
public:
    struct Call {
        QString kind;  // "print", "preview", "pdf"
        QList<ReportSheet> sheets;
        int copies = 0;
        QString path;
    };

    void print(const QList<ReportSheet>& sheets, int nCopies) override {
        if (failPrint)
            throw VbError(482, QStringLiteral("プリンタ エラーです。"));
        calls.append({QStringLiteral("print"), sheets, nCopies, {}});
    }
    void preview(const QList<ReportSheet>& sheets, int nCopies) override {
        calls.append({QStringLiteral("preview"), sheets, nCopies, {}});
    }
    bool writePdf(const QList<ReportSheet>& sheets, const QString& path, QString& message) override {
        calls.append({QStringLiteral("pdf"), sheets, 0, path});
        if (pdfFails) {
            message = QStringLiteral("disk full");
            return false;
        }
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
    }

    // The calls as lines: the kind, the copies (the path for a PDF), the sheets by name.
    QStringList lines() const {
        QStringList out;
        for (const Call& c : calls)
            out << c.kind + QLatin1Char(' ') + (c.kind == QLatin1String("pdf") ? c.path : QString::number(c.copies)) +
                       QStringLiteral(": ") + names(c.sheets);
        return out;
    }
    static QString names(const QList<ReportSheet>& sheets) {
        QStringList list;
        for (const ReportSheet& s : sheets)
            list << s.book->sheet(s.sheetIndex).name();
        return list.join(QStringLiteral(", "));
    }

    QList<Call> calls;
    bool pdfFails = false;
    bool failPrint = false;
};

}  // namespace pel::test
