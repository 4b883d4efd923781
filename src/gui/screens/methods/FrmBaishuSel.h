#pragma once

#include "gui/common/MduMainGui.h"
#include "gui/common/PickDialog.h"

#include <QString>

namespace pel {

// "買収地選択": picks one acquired parcel of a neighbourhood area by its number, for the remaining
// parcel cut from it. The dialog only reads the case database. Its position is kept in
// WindowPos.ini.
//
//     QWidget* dlg = CreateFormByName("FrmBaishuSel");
//     if (callDisp(dlg, this, szPath, {lnJyokyoCode}).toInt() != 2)
//         … dlg->property("BaishuName"), dlg->property("BaishuCode") …
//     UnloadFormEx(dlg);
//
// The list holds the area's parcels that are not remaining parcels (F_ZAN_KBN Null included) in
// F_GYO order. A missing folder ("ﾌｫﾙﾀﾞが存在しません"), a missing Osmira.MDB, or a file of another
// system (after the ownership message; nothing is read from it) leave the list empty; OK with
// nothing chosen answers "買収地が選択されていません。" and stays.
class FrmBaishuSel : public PickDialog, public NamedForm {
    Q_OBJECT
    Q_PROPERTY(QString BaishuName READ BaishuName)
    Q_PROPERTY(qint32 BaishuCode READ BaishuCode)
public:
    explicit FrmBaishuSel(QWidget* owner = nullptr);
    ~FrmBaishuSel() override;

    // Fills the list, shows the dialog modally and answers 1 after OK with a parcel chosen, 2 after
    // Cancel or the close box.
    int Disp(const QString& szPath, qint32 lnOyaCode);
    // vArgs: the area's F_CODE.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The parcel chosen with OK; "" and 0 after Cancel.
    const QString& BaishuName() const { return m_name; }
    qint32 BaishuCode() const { return m_code; }

protected:
    void picked() override;
    void cleared() override;

private:
    void LoadParcels(const QString& szPath, qint32 lnOyaCode);

    QString m_name;
    qint32 m_code = 0;
};

}  // namespace pel
