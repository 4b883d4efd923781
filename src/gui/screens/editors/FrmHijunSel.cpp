/*
 * Lets the user pick one table name from a folder's database. Disp fills the list through
 * LoadNames, then runs the modal pick of PickDialog, whose picked and cleared hooks set or empty
 * the name read through the HijunName property.
 */
#include "gui/screens/editors/FrmHijunSel.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/editors/HijunList.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduWnd.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pel {

FrmHijunSel::FrmHijunSel(QWidget* owner)
    : PickDialog(QStringLiteral("FrmHijunSel"), QStringLiteral("比準表選択"),
                 QStringLiteral("比準表名が選択されていません。"), owner) {
    list()->setObjectName(QStringLiteral("CboHijun"));
    list()->setMinimumWidth(260);
    auto* frame = new QGroupBox(QStringLiteral("設定比準表"));
    auto* row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral("比準表名")));
    row->addWidget(list(), 1);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(frame);
    layOut(top);
}

FrmHijunSel::~FrmHijunSel() = default;

int FrmHijunSel::Disp(const QString& szPath) {
    LoadNames(szPath);
    return runPick();
}

QVariant FrmHijunSel::Disp(QWidget*, const QString& szPath, const QVariantList&) {
    return Disp(szPath);
}

// The position is noted before the list is cleared and handed to reselect after the refill. When
// the database does not open, the list stays empty and nothing is reselected. A failed read is
// reported here, and the database is closed either way.
void FrmHijunSel::LoadNames(const QString& szPath) {
    const int position = list()->currentIndex();
    list()->clear();
    DatabasePtr db = openListDatabase(szPath, QStringLiteral("Hijun.MDB"), QStringLiteral("比準ﾃﾞｰﾀ"));
    if (!db)
        return;
    BusyPointer busy;
    try {
        list()->addItems(HijunList::AllHijunNames(*db));
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    CloseDatabase(db);
    reselect(position);
}

void FrmHijunSel::picked() {
    m_hijunName = list()->currentText();
}

void FrmHijunSel::cleared() {
    m_hijunName.clear();
}

}  // namespace pel
