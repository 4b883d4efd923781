/*
 * Ties the names that the program opens forms by to factories that build the form classes, so that
 * a caller needs neither the class nor its header. RegisterProgramForms hands one factory a form
 * to the registry through add, which also notes the name in a list private to this source.
 * UnregisterProgramForms walks that list, so it takes back just the names that came through add
 * and leaves forms registered elsewhere alone. The calculator factory for the time adjustment is
 * installed in the same call, after the forms.
 */
#include "gui/shell/ProgramForms.h"

#include "core/records/MduPelvaro.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "gui/common/MduMainGui.h"
#include "gui/reports/FrmHyokaPrint.h"
#include "gui/reports/FrmPrintOption.h"
#include "gui/screens/areas/FrmDlgFugou.h"
#include "gui/screens/areas/FrmHijunKakaku.h"
#include "gui/screens/areas/FrmHikakuNumber.h"
#include "gui/screens/areas/FrmHikaku_09.h"
#include "gui/screens/areas/FrmHyojunKakaku.h"
#include "gui/screens/areas/FrmJyokyo.h"
#include "gui/screens/areas/FrmRuijiGaiyo.h"
#include "gui/screens/areas/FrmRuiji_09.h"
#include "gui/screens/areas/JireiSaiyo.h"
#include "gui/screens/differential/FrmFukuroKakusa.h"
#include "gui/screens/differential/FrmKakusa.h"
#include "gui/screens/differential/FrmKijun_Nintei.h"
#include "gui/screens/differential/FrmKijun_Nintei_Chiiki.h"
#include "gui/screens/differential/FrmKijun_Nintei_Kakuchi.h"
#include "gui/screens/differential/FrmPatanerName.h"
#include "gui/screens/editors/FrmBunsho.h"
#include "gui/screens/editors/FrmBunshoToroku.h"
#include "gui/screens/editors/FrmHijun.h"
#include "gui/screens/editors/FrmHijunDel.h"
#include "gui/screens/editors/FrmHijunNew.h"
#include "gui/screens/editors/FrmHijunSel.h"
#include "gui/screens/editors/FrmHijunSettei.h"
#include "gui/screens/editors/FrmKenShiFd.h"
#include "gui/screens/editors/FrmMst.h"
#include "gui/screens/import/FrmWizHijunImp.h"
#include "gui/screens/import/FrmWizHikakuImport.h"
#include "gui/screens/import/FrmWizMst.h"
#include "gui/screens/methods/FrmBaishuKakaku.h"
#include "gui/screens/methods/FrmBaishuSel.h"
#include "gui/screens/methods/FrmChosei.h"
#include "gui/screens/methods/FrmSekisan.h"
#include "gui/screens/methods/FrmShuekiChoku.h"
#include "gui/screens/methods/FrmShuekiKan.h"
#include "gui/screens/methods/FrmZanchi.h"
#include "gui/screens/methods/FrmZanchiHyo.h"
#include "gui/screens/methods/FrmZanchiRitu.h"
#include "gui/screens/timeadjust/FrmHendo.h"
#include "gui/screens/timeadjust/FrmJitenShusei.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/FrmKobetsuSettei.h"
#include "gui/shell/FrmSettei.h"
#include "gui/shell/FrmTitle.h"

#include <QString>
#include <QWidget>

namespace pel {

namespace {

// The list is a local static, made on the first call, so it does not depend on the order in which
// static objects of other sources are initialised. It lives until the program ends and is shared
// by add and UnregisterProgramForms.
QStringList& programFormNames() {
    static QStringList names;
    return names;
}

// Form must be a complete class here, derived from QWidget and constructible without arguments:
// the cast to QWidget* and the new expression both need its definition, which is why every form's
// header is included above. The name is given apart from the class, and the compiler does not
// check that the two agree.
template <class Form>
void add(const char* szFormName) {
    // The form names are plain ASCII, so reading them as Latin-1 loses nothing.
    const QString name = QString::fromLatin1(szFormName);
    // No form is built at registration. The factory captures nothing, and each call of it makes a
    // new form and gives back a bare pointer, with no parent set here.
    registerForm(name, [] { return static_cast<QWidget*>(new Form); });
    // A name is listed once even when RegisterProgramForms runs again, as it may between tests.
    // The registration above is still repeated each time, so forms taken back earlier are
    // registered anew.
    if (!programFormNames().contains(name))
        programFormNames() << name;
}

}  // namespace

void RegisterProgramForms() {
    // One line a form, kept in the order of the form names.
    add<FrmBaishuKakaku>("FrmBaishuKakaku");
    add<FrmBaishuSel>("FrmBaishuSel");
    add<FrmBunsho>("FrmBunsho");
    add<FrmBunshoToroku>("FrmBunshoToroku");
    add<FrmChosei>("FrmChosei");
    add<FrmDlgFugou>("FrmDlgFugou");
    add<FrmFileSelect>("FrmFileSelect");
    add<FrmFukuroKakusa>("FrmFukuroKakusa");
    add<FrmHendo>("FrmHendo");
    add<FrmHijun>("FrmHijun");
    add<FrmHijunDel>("FrmHijunDel");
    add<FrmHijunKakaku>("FrmHijunKakaku");
    add<FrmHijunNew>("FrmHijunNew");
    add<FrmHijunSel>("FrmHijunSel");
    add<FrmHijunSettei>("FrmHijunSettei");
    add<FrmHikakuNumber>("FrmHikakuNumber");
    add<FrmHikaku_09>("FrmHikaku_09");
    add<FrmHyojunKakaku>("FrmHyojunKakaku");
    add<FrmHyokaPrint>("FrmHyokaPrint");
    add<FrmJitenShusei>("FrmJitenShusei");
    add<FrmJyokyo>("FrmJyokyo");
    add<FrmKakusa>("FrmKakusa");
    add<FrmKenShiFd>("FrmKenShiFd");
    add<FrmKijun_Nintei>("FrmKijun_Nintei");
    add<FrmKijun_Nintei_Chiiki>("FrmKijun_Nintei_Chiiki");
    add<FrmKijun_Nintei_Kakuchi>("FrmKijun_Nintei_Kakuchi");
    add<FrmKobetsuSettei>("FrmKobetsuSettei");
    add<FrmMst>("FrmMst");
    add<FrmPatanerName>("FrmPatanerName");
    add<FrmPrintOption>("FrmPrintOption");
    add<FrmRuijiGaiyo>("FrmRuijiGaiyo");
    add<FrmRuiji_09>("FrmRuiji_09");
    add<FrmSekisan>("FrmSekisan");
    add<FrmSettei>("FrmSettei");
    add<FrmShuekiChoku>("FrmShuekiChoku");
    add<FrmShuekiKan>("FrmShuekiKan");
    add<FrmTitle>("FrmTitle");
    add<FrmZanchi>("FrmZanchi");
    add<FrmZanchiHyo>("FrmZanchiHyo");
    add<FrmZanchiRitu>("FrmZanchiRitu");
    add<FrmWizHijunImp>("FrmWizHijunImp");
    add<FrmWizHikakuImport>("FrmWizHikakuImport");
    add<FrmWizMst>("FrmWizMst");
    add<JireiSaiyo>("JireiSaiyo");
    // The calculator ReCalcJitenShusei stores the time-adjustment rates with.
    setJitenShuseiCalculatorFactory([] { return std::make_unique<ClsJitenShuseiT>(); });
}

// The list keeps its names afterwards: a later RegisterProgramForms finds them there and adds no
// duplicates. The calculator factory is not touched and stays installed.
void UnregisterProgramForms() {
    for (const QString& name : programFormNames())
        unregisterForm(name);
}

}  // namespace pel
