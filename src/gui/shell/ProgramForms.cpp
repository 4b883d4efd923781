#include "gui/shell/ProgramForms.h"

#include "core/common/MduPelvaro.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "gui/common/MduMainGui.h"
#include "gui/screens/areas/FrmDlgFugou.h"
#include "gui/screens/areas/FrmHikakuNumber.h"
#include "gui/screens/areas/FrmJyokyo.h"
#include "gui/screens/areas/FrmRuiji_09.h"
#include "gui/screens/areas/JireiSaiyo.h"
#include "gui/screens/editors/FrmMst.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/FrmKobetsuSettei.h"
#include "gui/shell/FrmSettei.h"
#include "gui/shell/FrmTitle.h"

#include <QString>
#include <QWidget>

namespace pel {

namespace {

template <class Form>
void add(const char* szFormName) {
    registerForm(QString::fromLatin1(szFormName), [] { return static_cast<QWidget*>(new Form); });
}

}  // namespace

void RegisterProgramForms() {
    // One line a form, kept in the order of the form names.
    add<FrmDlgFugou>("FrmDlgFugou");
    add<FrmFileSelect>("FrmFileSelect");
    add<FrmHikakuNumber>("FrmHikakuNumber");
    add<FrmJyokyo>("FrmJyokyo");
    add<FrmKobetsuSettei>("FrmKobetsuSettei");
    add<FrmMst>("FrmMst");
    add<FrmRuiji_09>("FrmRuiji_09");
    add<FrmSettei>("FrmSettei");
    add<FrmTitle>("FrmTitle");
    add<JireiSaiyo>("JireiSaiyo");
    // The calculator ReCalcJitenShusei stores the time-adjustment rates with.
    setJitenShuseiCalculatorFactory([] { return std::make_unique<ClsJitenShuseiT>(); });
}

}  // namespace pel
