#pragma once

#include "core/editors/HijunDel.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>

#include <memory>

class QProgressBar;
class QTreeWidget;

namespace pel {

// "比準表削除": the comparison tables of one Hijun.MDB, one ticked item per table (name, region
// kind, use and area, as HijunDel groups them), deleted together with "削除開始(&G)". A database
// in the card folder lists three columns (name, region, use), any other five (with area kind and
// symbol). A click on a header sorts by that column.
//
//     close your own handle of the file
//     QWidget* dlg = CreateFormByName("FrmHijunDel");
//     callDisp(dlg, this, szHijunMdbPath);   // returns when the dialog is hidden; no result
//     UnloadFormEx(dlg);
//     open the file again and refresh the lists
//
// "削除開始(&G)" hides the dialog whatever came of it (nothing ticked, No, deleted); "ｷｬﾝｾﾙ" and
// the close box hide it. The file is let go when the dialog is hidden. A file that fails the
// ownership check lists nothing after its warning.
class FrmHijunDel : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmHijunDel(QWidget* owner = nullptr);
    ~FrmHijunDel() override;

    // Lists the tables of the file (the full path of a Hijun.MDB) and shows the dialog modally.
    void Disp(const QString& szPath);
    // By name: szPath the file; no result.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    QTreeWidget* list() const { return m_lvw; }

private:
    void closeEvent(QCloseEvent* event) override;
    void fillList();
    // 0 ticks every item, 1 inverts every tick, 2 clears every tick.
    void tick(int mode);
    void okClicked();

    QTreeWidget* m_lvw;
    QProgressBar* m_pBar;
    std::unique_ptr<HijunDel> m_hijunDel;
};

}  // namespace pel
