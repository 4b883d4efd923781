#include "gui/shell/MduStartUpGui.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/common/MduPelvaro.h"
#include "core/shell/MduStartUp.h"
#include "core/shell/MduUpgrade.h"
#include "gui/shell/MDIFormMain.h"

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
        busy.release();
        frame->Disp();
        return frame;
    } catch (const std::exception& e) {
        reportStartUpError(e);
        return nullptr;
    }
}

void CheckNewVersion(int) {}

}  // namespace pel
