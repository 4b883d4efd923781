#pragma once

#include "core/platform/db/Database.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace pel {

class CoRpt;

// One print job of a working screen, the way every screen runs one:
//
//     PrintJob job;
//     job.obScreen = this;
//     job.save = [this] { return SaveJyokyo(); };
//     job.obDB = m_db;
//     job.szPath = m_szPath;
//     job.szStem = QStringLiteral("様式第１号");
//     job.ePrintMode = 3;
//     job.addPages = [](CoRpt& obRpt) { obRpt.Print01(3); };
//     RunPrintJob(job);
//
// The screen is disabled for the whole job and enabled again at its end, whatever happens. The
// open record is saved first; a failed save ends the job (the save has said why; one that raises
// is said here with its cause, printSaveFailureText). A save with nothing changed writes nothing,
// so a case on a place that cannot be written prints as stored. Then the status
// bar shows "只今印刷データを作成中です・・・", a report object gets the case database (DBOsmira)
// and the case folder (DBPath), addPages adds the pages, and Print_exec ends the job with the
// output workbook "<case folder>\<stem>_yyyymmdd_hhmmss.xlsx" (saved in print mode 3; printed on
// a machine without a printer, the pages go to a PDF file the user names, proposed under the same
// name with ".pdf", and one box names the file written; a case folder that cannot be written takes
// no workbook: the save dialog asks for its file, proposing the same name where PDFs are proposed,
// printFileFolder, and cancelled ends the job without one). The report object is released, a saved workbook is opened for the user (where
// nothing opens it, a box says where it is), and the status bar shows "印刷処理が終了しました。"
// and is cleared. Any error (no report layer included) releases the
// report object, clears the status bar and shows "印刷中にエラーが発生しました。処理を中断します。",
// or, for a failure of a known cause (a file gone, damaged, another program's), that cause
// naming its file. While the pages are made, failures of a known cause that would be shown are
// held (KnownCauseHeld): the report's opening and the calculators after it may each meet the
// same file. The first is said once, in place of the job's error when the job fails, else before
// the output.
//
// A job may also hand the report object the comparables database and the remaining-land rate
// database it holds open (DBHikaku, DBZanchiRitu, set before DBPath so that DBPath does not open
// them again), have it prepare its time-adjustment
// calculator (CreateJitenShuseiObj, after DBPath), give it the case database alone (no DBPath),
// and add pages that may end the job early: addPagesOrStop answering False ends it without
// Print_exec and without a message, the pages made so far discarded with the report object.
struct PrintJob {
    QWidget* obScreen = nullptr;
    std::function<bool()> save;  // none: nothing to save
    DatabasePtr obDB;
    QString szPath;
    QString szStem;
    qint32 ePrintMode = 0;
    std::function<void(CoRpt&)> addPages;
    // A stem the pages decide (a workbook named after the last area printed): when set, asked
    // after addPages in place of szStem.
    std::function<QString()> stemAfterPages;

    DatabasePtr obHikaku;            // none: DBHikaku not set
    DatabasePtr obZanchiRitu;        // none: DBZanchiRitu not set
    bool setFolder = true;           // False: no DBPath, the report works on obDB alone
    bool createJitenShusei = false;  // CreateJitenShuseiObj(szPath) after DBPath
    // Pages after addPages; False stops the job before Print_exec.
    std::function<bool(CoRpt&)> addPagesOrStop;
    // The form kit's ending: EndPrintJob(ePrintMode, 1) in place of Print_exec; no workbook.
    bool formKitEnding = false;
    // The time the output workbook is named after; none: the current time.
    std::function<QDateTime()> now;
};

// Runs the job; True when it ran to its end (the workbook, if any, handed to the user). A case
// folder (szPath) that is no longer there (moved, removed, a network drive dropped) ends the job before
// anything is saved or made, with the box of CaseFolderPresent.
bool RunPrintJob(const PrintJob& job);

// Whether the case folder a screen works in is still there. When it is not, says so with its
// path ("ﾃﾞｰﾀﾌｫﾙﾀﾞ", the path, "が見つかりません。…") and answers False: every save and every
// workbook of the job would fail on it.
bool CaseFolderPresent(const QString& szPath);

// Where a print's workbook named szName goes: the folder szFolder; where that cannot be written (a
// CD, a write-protected stick), the file the user names in the save dialog, the same name proposed
// where a PDF of the pages would be (printFileFolder). Empty when the user cancels.
QString workbookSavePath(const QString& szFolder, const QString& szName);

// The text a failed print job shows.
QString printJobErrorText();
// The text a save that raised before the pages shows: "変更した内容を保存できないため、印刷を中止しました。"
// and, on the next line, the cause as the error gives it (the file it could not write), followed for
// a known cause by what to do (knownCauseText).
QString printSaveFailureText(const std::exception& e);

}  // namespace pel
