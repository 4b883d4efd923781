#include "gui/shell/PrintJob.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/KnownErrors.h"
#include "core/common/MduMain.h"
#include "core/common/PrintFileProposal.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/shell/MDIFormMain.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QWidget>

#include <memory>
#include <utility>

namespace pel {

namespace {

constexpr qint32 kSaveWorkbook = 3;  // the print mode that saves the pages as a workbook

}  // namespace

QString workbookSavePath(const QString& szFolder, const QString& szName) {
    if (szFolder.isEmpty() || PlaceIsWritable(szFolder))
        return AddBackslash(szFolder) + szName;
    FileDialogRequest request;
    request.title = QStringLiteral("データフォルダに書き込めないため、ほかのフォルダに保存します");
    request.initialFolder = printFileFolder(szFolder);
    request.fileName = szName;
    request.filter = QStringLiteral("エクセルファイル (*%1)|*%1").arg(reportFileExtension());
    request.defaultExtension = reportFileExtension().mid(1);
    return prompter().saveFile(request).trimmed();
}

QString printJobErrorText() {
    return QStringLiteral("印刷中にエラーが発生しました。処理を中断します。");
}

QString printSaveFailureText(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    const QString cause =
        isKnownCause(e) ? knownCauseText(e) : vb ? vb->description() : QString::fromLocal8Bit(e.what());
    return QStringLiteral("変更した内容を保存できないため、印刷を中止しました。") + QStringLiteral("\r\n") + cause;
}

bool CaseFolderPresent(const QString& szPath) {
    if (FolderExists(szPath))
        return true;
    MsgBox(QStringLiteral("ﾃﾞｰﾀﾌｫﾙﾀﾞ\r\n") + szPath +
               QStringLiteral("\r\nが見つかりません。\r\nﾌｫﾙﾀﾞが移動または削除されたか、\r\nﾈｯﾄﾜｰｸﾄﾞﾗｲﾌﾞが切断されています。"),
           vbExclamation);
    return false;
}

bool RunPrintJob(const PrintJob& job) {
    if (!job.szPath.isEmpty() && !CaseFolderPresent(job.szPath))
        return false;
    if (job.obScreen)
        job.obScreen->setEnabled(false);
    const auto enable = qScopeGuard([&job] {
        if (job.obScreen)
            job.obScreen->setEnabled(true);
    });
    std::unique_ptr<CoRpt> obRpt;
    if (job.save) {
        // A save with nothing changed writes nothing, so a case on a place that cannot be written
        // prints as it is stored. A change that cannot be saved is said, with its file, and the
        // pages are not made: they would show figures the file does not hold.
        try {
            if (!job.save())
                return false;
        } catch (const std::exception& e) {
            MsgBox(printSaveFailureText(e), vbExclamation);
            return false;
        }
    }
    // The report's opening of the folder's files and the time-adjustment calculators that need
    // the same files after it may each meet one cause (a file gone, damaged, another program's):
    // the first failure of a known cause met while the pages are made is held, and said once,
    // before the output when the pages were made without the file, or in place of the job's
    // failure when they could not be.
    QString heldCause;
    try {
        statusBarMessage(QStringLiteral("只今印刷データを作成中です・・・"));
        obRpt = AppContext::current().createReport();
        if (!obRpt)
            throw VbError(vberr::ObjectNotSet, QStringLiteral("印刷機能が組み込まれていません。"));
        bool stopped = false;
        {
            KnownCauseHeld held;
            const auto keep = qScopeGuard([&] { heldCause = held.text(); });
            obRpt->setDBOsmira(job.obDB);
            if (job.obHikaku)
                obRpt->setDBHikaku(job.obHikaku);
            if (job.obZanchiRitu)
                obRpt->setDBZanchiRitu(job.obZanchiRitu);
            if (job.setFolder)
                obRpt->setDBPath(job.szPath);
            if (job.createJitenShusei)
                obRpt->CreateJitenShuseiObj(job.szPath);
            if (job.addPages)
                job.addPages(*obRpt);
            stopped = job.addPagesOrStop && !job.addPagesOrStop(*obRpt);
        }
        if (!heldCause.isEmpty())
            MsgBox(std::exchange(heldCause, QString()), vbExclamation);
        if (stopped) {
            obRpt.reset();
            statusBarClear();
            return false;
        }
        const QString szStem = job.stemAfterPages ? job.stemAfterPages() : job.szStem;
        const QDateTime at = job.now ? job.now() : QDateTime::currentDateTime();
        // Printed on a machine without a printer, the pages go to a PDF file named as the workbook.
        const PrintFileProposal pdfProposal(job.szPath, szStem, at);
        if (job.formKitEnding) {
            obRpt->EndPrintJob(job.ePrintMode, 1);
            obRpt.reset();
            statusBarMessage(QStringLiteral("印刷処理が終了しました。"));
            statusBarClear();
            return true;
        }
        const QString szName = reportOutputFileName(szStem, at);
        const QString szSavePath =
            job.ePrintMode == kSaveWorkbook ? workbookSavePath(job.szPath, szName) : AddBackslash(job.szPath) + szName;
        if (szSavePath.isEmpty()) {
            obRpt.reset();
            statusBarClear();
            return false;
        }
        obRpt->Print_exec(job.ePrintMode, szSavePath);
        obRpt.reset();
        if (FileExists(szSavePath))
            openSavedFile(szSavePath);
        statusBarMessage(QStringLiteral("印刷処理が終了しました。"));
        statusBarClear();
        return true;
    } catch (const std::exception& e) {
        obRpt.reset();
        statusBarClear();
        MsgBox(!heldCause.isEmpty() ? heldCause
               : isKnownCause(e)    ? knownCauseText(e)
                                    : printJobErrorText(),
               vbExclamation);
        return false;
    } catch (...) {
        obRpt.reset();
        statusBarClear();
        MsgBox(printJobErrorText(), vbExclamation);
        return false;
    }
}

}  // namespace pel
