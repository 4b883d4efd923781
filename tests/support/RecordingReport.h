/*
 * Stands in for the report layer and turns each call of a print job into a line of text in a list
 * the caller owns. The overrides build their line and pass it to note, or to noted where the job
 * expects an answer; noted reports success, so a job runs on to its end. Lines keep the order of
 * the calls, which lets a test compare the whole job at once. WritingReport adds a file on disk
 * for the mode that saves a workbook.
 */
#pragma once

#include "core/common/CoRpt.h"
#include "core/platform/db/Database.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/worksheets/ClsTOMZanchi.h"

#include <QFile>
#include <QStringList>

namespace pel::test {

// A report layer for screen tests: every call of a print job becomes one line of `calls`
// ("Print05 1", "Print_exec 3 <path>" …), so a test states the job it expects as a list.
// Derive and override a member where a test needs more (a failure, a file written).
class RecordingReport : public CoRpt {
public:
    // Holds the caller's list by reference: the list must outlive the report, and its lines stay
    // readable once the report is gone.
    explicit RecordingReport(QStringList& calls) : m_calls(calls) {}

    // Notes just whether a usable connection came. A null pointer and a closed database both give
    // "none", and the null test must come first.
    void setDBOsmira(const DatabasePtr& obDB) override {
        note(QStringLiteral("DBOsmira %1").arg(obDB && obDB->isOpen() ? QStringLiteral("open") : QStringLiteral("none")));
    }
    void setDBPath(const QString& szPath) override { note(QStringLiteral("DBPath ") + szPath); }
    void setDBHikaku(const DatabasePtr& obDB) override {
        note(QStringLiteral("DBHikaku %1").arg(obDB && obDB->isOpen() ? QStringLiteral("open") : QStringLiteral("none")));
    }
    void setDBZanchiRitu(const DatabasePtr& obDB) override {
        note(QStringLiteral("DBZanchiRitu %1").arg(obDB && obDB->isOpen() ? QStringLiteral("open") : QStringLiteral("none")));
    }
    void CreateJitenShuseiObj(const QString& szPath) override { note(QStringLiteral("CreateJitenShuseiObj ") + szPath); }
    bool Print02(qint32 ePrintMode) override { return noted(QStringLiteral("Print02 %1").arg(ePrintMode)); }
    // lnIndex comes by reference but is left as it was; the line shows the value on entry.
    bool Print03(ClsTOMJyokyo&, qint32& lnIndex) override { return noted(QStringLiteral("Print03 %1").arg(lnIndex)); }
    bool Print04(ClsTOMJyokyo&) override { return noted(QStringLiteral("Print04")); }
    bool Print06(ClsTOMJyokyo&) override { return noted(QStringLiteral("Print06")); }
    bool Print01(qint32 ePrintMode) override { return noted(QStringLiteral("Print01 %1").arg(ePrintMode)); }
    // The path stands before the mode here, whereas Print14 puts it last.
    bool Print08(const QString& szPath, qint32 ePrintMode) override {
        return noted(QStringLiteral("Print08 %1 %2").arg(szPath).arg(ePrintMode));
    }
    bool Print05(ClsJitenShuseiT&, ClsTOMJyokyo&, qint32 ePrintMode) override {
        return noted(QStringLiteral("Print05 %1").arg(ePrintMode));
    }
    bool Print08Single(ClsYouinAll&, qint32 eKinrinRuiji, qint32 ePrintMode) override {
        return noted(QStringLiteral("Print08Single %1 %2").arg(eKinrinRuiji).arg(ePrintMode));
    }
    // Each arg call fills the lowest numbered markers still left, so the calls must follow the
    // order of the markers. Kbn 2, names A and B, ruiji 1 and mode 3 give "Print09Single 2 A B 1
    // 3".
    bool Print09Single(ClsYouinAll&, qint32 eChiikiKbn, const QString& szHijunName, const QString& szYoutoName,
                       qint32 eKinrinRuiji, qint32 ePrintMode) override {
        return noted(QStringLiteral("Print09Single %1 %2 %3 %4 %5")
                         .arg(eChiikiKbn)
                         .arg(szHijunName, szYoutoName)
                         .arg(eKinrinRuiji)
                         .arg(ePrintMode));
    }
    bool Print10(ClsYouinAll&, qint32 ePrintMode) override { return noted(QStringLiteral("Print10 %1").arg(ePrintMode)); }
    bool Print11Single(ClsTOMJyokyo&, qint32 ePrintMode) override {
        return noted(QStringLiteral("Print11Single %1").arg(ePrintMode));
    }
    bool Print12(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) override { return noted(areaCall("Print12", obTFmt, ePrintMode)); }
    bool Print13(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) override { return noted(areaCall("Print13", obTFmt, ePrintMode)); }
    // The path is appended rather than filled in with arg, so a percent sign in it is kept as it
    // is.
    bool Print14(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode) override {
        return noted(areaCall("Print14", obTFmt, ePrintMode) + QLatin1Char(' ') + szPath);
    }
    // The area's F_CODE is not noted here, unlike in the calls that go through areaCall.
    bool Print15Single(ClsTOMJyokyo&, const QString& szPath, qint32 lnChiikiBunki, qint32 ePrintMode) override {
        return noted(QStringLiteral("Print15Single %1 %2 %3").arg(szPath).arg(lnChiikiBunki).arg(ePrintMode));
    }
    bool Print16Area(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) override {
        return noted(areaCall("Print16Area", obTFmt, ePrintMode));
    }
    bool Print17(TableRecord&, qint32 ePrintMode) override { return noted(QStringLiteral("Print17 %1").arg(ePrintMode)); }
    bool Print18(ClsTOMJyokyo&, qint32 ePrintMode) override { return noted(QStringLiteral("Print18 %1").arg(ePrintMode)); }
    // Builds the same form of line as areaCall, which takes a ClsTOMJyokyo: code 4 in mode 3 gives
    // "Print19 4 3".
    bool Print19(ClsTOMZanchi& obTFmt, qint32 ePrintMode) override {
        return noted(QStringLiteral("Print19 %1 %2").arg(obTFmt.COLDATA(QStringLiteral("F_CODE")).toString()).arg(ePrintMode));
    }
    // The flag is written as a digit: disabling index 2 gives "PrintEnable 2 0".
    void setPrintEnable(qint32 lnIndex, bool bEnabled) override {
        note(QStringLiteral("PrintEnable %1 %2").arg(lnIndex).arg(bEnabled ? 1 : 0));
    }
    bool CreateRptObj(qint32 ePrintMode) override { return noted(QStringLiteral("CreateRptObj %1").arg(ePrintMode)); }
    // dHyojunCode is left unchanged for the caller. It is noted with at most six significant
    // digits: 12 gives "12", but 1234567 gives "1.23457e+06".
    bool CreateRptObj_Jyunban(qint32 ePrintMode, double& dHyojunCode) override {
        return noted(QStringLiteral("CreateRptObj_Jyunban %1 %2").arg(ePrintMode).arg(dHyojunCode));
    }
    // The space before the path is noted even when the path is empty, so a test then expects
    // "Print_exec 1 " with the space at its end.
    void Print_exec(qint32 ePrintMode, const QString& szSavePath) override {
        note(QStringLiteral("Print_exec %1 ").arg(ePrintMode) + szSavePath);
    }
    void EndPrintJob(qint32 nMode, qint32 nCopies) override {
        note(QStringLiteral("EndPrintJob %1 %2").arg(nMode).arg(nCopies));
    }

protected:
    void note(const QString& line) { m_calls << line; }
    // Answers true so that the caller goes on with the job; a test of a failure overrides the
    // print member and returns false after noting the line.
    bool noted(const QString& line) {
        note(line);
        return true;
    }
    // A call for one area: its name, the area's F_CODE and the mode.
    static QString areaCall(const char* name, const ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
        // Name and code are filled in by one call and the mode by the next: area 4 in mode 1 gives
        // "Print12 4 1".
        return QStringLiteral("%1 %2 %3")
            .arg(QLatin1String(name), obTFmt.COLDATA(QStringLiteral("F_CODE")).toString())
            .arg(ePrintMode);
    }
    // Protected, so a derived report can read or add lines directly.
    QStringList& m_calls;
};

// A recording report layer that also writes the workbook a job saves (print mode 3), so that a
// screen finds the file and opens it.
class WritingReport : public RecordingReport {
public:
    using RecordingReport::RecordingReport;
    bool Print19(ClsTOMZanchi& obTFmt, qint32 ePrintMode) override {
        return noted(QStringLiteral("Print19 %1 %2").arg(obTFmt.COLDATA(QStringLiteral("F_CODE")).toString()).arg(ePrintMode));
    }
    // The line is noted before the file is tried, so it is there even when the file cannot be
    // opened.
    void Print_exec(qint32 ePrintMode, const QString& szSavePath) override {
        RecordingReport::Print_exec(ePrintMode, szSavePath);
        QFile file(szSavePath);
        // The mode is tested first, so in other modes no file is created or emptied. The content
        // is a mere marker, not a readable workbook: it serves tests that need the file to exist.
        if (ePrintMode == 3 && file.open(QIODevice::WriteOnly))
            file.write("xlsx");
    }
};

}  // namespace pel::test
