#pragma once

#include "core/platform/db/Database.h"

#include <QString>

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
// open record is saved first; a failed save ends the job (the save has said why). Then the status
// bar shows "只今印刷データを作成中です・・・", a report object gets the case database (DBOsmira)
// and the case folder (DBPath), addPages adds the pages, and Print_exec ends the job with the
// output workbook "<case folder>\<stem>_yyyymmdd_hhmmss.xlsx" (saved in print mode 3). The report
// object is released, a saved workbook is opened for the user, and the status bar shows
// "印刷処理が終了しました。" and is cleared. Any error (no report layer included) releases the
// report object, clears the status bar and shows "印刷中にエラーが発生しました。処理を中断します。".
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
};

// Runs the job; True when it ran to its end (the workbook, if any, handed to the user).
bool RunPrintJob(const PrintJob& job);

// The text a failed print job shows.
QString printJobErrorText();

}  // namespace pel
