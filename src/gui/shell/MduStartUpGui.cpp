/*
 * Brings the program up and runs the check for a newer version. Main goes from the windowless
 * preparation to a frame still hidden, then to the two database upgrades, and Disp opens the hub
 * only after both have returned. Disp calls CheckNewVersion(1) unless intSelect is 0, so the
 * start-up check runs inside Main's try block, but its own errors stop in CheckNewVersion.
 */
#include "gui/shell/MduStartUpGui.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/MduFtpVer.h"
#include "core/shell/MduStartUp.h"
#include "core/shell/MduUpgrade.h"
#include "gui/shell/FrmVerCheck.h"
#include "gui/shell/MDIFormMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

namespace pel {

namespace {

// The busy pointer for a scope, taken back on every way out.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { release(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    // Qt stacks override cursors, so each set needs exactly one restore. The flag lets Main
    // release early and makes the destructor's second call do nothing.
    void release() {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

}  // namespace

std::unique_ptr<MDIFormMain> Main() {
    if (!startUpBeforeFrame())
        return nullptr;
    try {
        BusyPointer busy;
        auto frame = std::make_unique<MDIFormMain>();
        QCoreApplication::processEvents();
        UpgradeMstDatabase(GetCardMDBPath());
        UpgradeKihonHijunDatabase(AddBackslash(AppContext::current().programFolder()) + QStringLiteral("Kihon"));
        // Disp can open modal dialogs, which would otherwise sit under the wait cursor until
        // closed.
        busy.release();
        frame->Disp();
        return frame;
    } catch (const std::exception& e) {
        // The frame is local to the try block, so it is already destroyed when the error is shown.
        reportStartUpError(e);
        return nullptr;
    }
}

void CheckNewVersion(int bStartUp) {
    try {
        const QString productCode = GetVerCheckProductCode();
        const bool bManual = bStartUp == 0;
        const QString exePath =
            AddBackslash(AppContext::current().programFolder()) + AppContext::exeName() + QStringLiteral(".exe");
        // False covers a failed download as well as no newer version; VersionDownloadFailed tells
        // them apart below.
        const bool newer = CheckVersionFile(productCode, exePath, bManual);
        // The about box, when it is open, owns the outcome; at start-up the frame does.
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner)
            owner = MDIFormMain::current();
        if (!newer) {
            if (!bManual)
                return;
            if (!VersionDownloadFailed()) {
                FrmVerCheck dialog(owner);
                dialog.Disp(FrmVerCheck::kUpToDate);
            } else {
                MsgBox(QStringLiteral("確認がとれませんでした。\r\nしばらくして、再度確認をしてください。\r\n"),
                       vbInformation);
            }
            return;
        }
        if (!bManual && NzVal(GetAppSetting(QStringLiteral("FrmVerCheck"), QStringLiteral("ExeOpen"))) == 1.0)
            return;
        FrmVerCheck dialog(owner);
        dialog.Disp(bManual ? FrmVerCheck::kManualNewer : FrmVerCheck::kStartUpNewer);
    } catch (...) {
        // The check is a courtesy: whatever fails along the way, the program goes on.
    }
}

}  // namespace pel
