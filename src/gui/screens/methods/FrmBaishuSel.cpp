/*
 * Fills a combo box with the acquired parcels under one parent code and lets the user pick one.
 * Either Disp loads the list before running the pick, and picked and cleared set or reset the
 * chosen name and code.
 */
#include "gui/screens/methods/FrmBaishuSel.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/methods/ZanchiHyoSheet.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/MduWnd.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace pel {

FrmBaishuSel::FrmBaishuSel(QWidget* owner)
    : PickDialog(QStringLiteral("FrmBaishuSel"), QStringLiteral("買収地選択"),
                 QStringLiteral("買収地が選択されていません。"), owner) {
    auto* label = new QLabel(QStringLiteral("買収地番号"));
    label->setObjectName(QStringLiteral("Label2_0"));
    label->setStyleSheet(QStringLiteral("color: red;"));
    list()->setObjectName(QStringLiteral("CboBaishu"));
    list()->setMinimumWidth(220);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(list(), 1);
    layOut(row);
}

FrmBaishuSel::~FrmBaishuSel() = default;

int FrmBaishuSel::Disp(const QString& szPath, qint32 lnOyaCode) {
    setWindowTitle(QStringLiteral("買収地選択"));
    LoadParcels(szPath, lnOyaCode);
    return runPick();
}

QVariant FrmBaishuSel::Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) {
    return Disp(szPath, vArgs.isEmpty() ? 0 : CLng(NzVal(vArgs.first())));
}

void FrmBaishuSel::LoadParcels(const QString& szPath, qint32 lnOyaCode) {
    // Clearing the box loses the current index, so it is saved first and given to reselect after
    // the refill. It is a position, not a parcel: 2 stays 2 even when the new parent has other
    // parcels.
    const int position = list()->currentIndex();
    list()->clear();
    DatabasePtr db = openListDatabase(szPath, QStringLiteral("Osmira.MDB"), QStringLiteral("買収地"));
    if (!db)
        return;
    BusyPointer busy;
    // A failed read does not return, so the database is still closed and reselect still runs on a
    // partly filled list.
    try {
        for (const auto& [name, code] : BaishuParcels(*db, lnOyaCode))
            list()->addItem(name, code);
    } catch (const std::exception&) {
        // The dialog shows what was filled.
    }
    CloseDatabase(db);
    reselect(position);
}

void FrmBaishuSel::picked() {
    m_name = list()->currentText();
    m_code = GetListItemData(list());
}

void FrmBaishuSel::cleared() {
    m_name.clear();
    m_code = 0;
}

}  // namespace pel
