#pragma once

#include "core/reports/ReportOutput.h"

#include <QFile>
#include <QList>
#include <QString>

namespace pel::test {

// A report output for tests: keeps every call with the sheets it was given, so a test can look
// at what would have been printed, previewed or written. writePdf writes a small file at the
// path (so that what opens it finds one) unless `pdfFails` is set.
class RecordingReportOutput : public ReportOutput {
public:
    struct Call {
        QString kind;  // "print", "preview", "pdf"
        QList<ReportSheet> sheets;
        int copies = 0;
        QString path;
    };

    void print(const QList<ReportSheet>& sheets, int nCopies) override { calls.append({QStringLiteral("print"), sheets, nCopies, {}}); }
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

    QList<Call> calls;
    bool pdfFails = false;
};

}  // namespace pel::test
