#pragma once

#include "gui/common/MduMainGui.h"
#include "gui/common/PickDialog.h"

#include <QString>

namespace pel {

// "比準表選択": picks one comparison-table name among those of a folder's Hijun.MDB (any factor
// kind, each name once). The dialog only reads the database. Its position is kept in
// WindowPos.ini.
//
//     QWidget* dlg = CreateFormByName("FrmHijunSel");
//     if (callDisp(dlg, this, szPath).toInt() != 2)
//         name = dlg->property("HijunName").toString();
//     UnloadFormEx(dlg);
//
// A missing folder ("ﾌｫﾙﾀﾞが存在しません"), a missing Hijun.MDB or a file of another system leave
// the list empty after their message; the dialog opens all the same, and OK with nothing chosen
// answers "比準表名が選択されていません。" and stays.
class FrmHijunSel : public PickDialog, public NamedForm {
    Q_OBJECT
    Q_PROPERTY(QString HijunName READ HijunName)
public:
    explicit FrmHijunSel(QWidget* owner = nullptr);
    ~FrmHijunSel() override;

    // Fills the list from the folder, shows the dialog modally and answers 1 after OK with a
    // name chosen, 2 after Cancel or the close box.
    int Disp(const QString& szPath);
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The name chosen with OK; empty after Cancel.
    const QString& HijunName() const { return m_hijunName; }

protected:
    void picked() override;
    void cleared() override;

private:
    void LoadNames(const QString& szPath);

    QString m_hijunName;
};

}  // namespace pel
