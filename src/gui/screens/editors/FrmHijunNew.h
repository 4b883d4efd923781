#pragma once

#include "core/editors/HijunNew.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace pel {

// "比準表新規作成": empty comparison tables from the item catalogue in a folder's Hijun.MDB, for a
// table name (chosen or typed) and, in the card folder, a region kind and use ("(全ての地域)",
// "(全ての用途)" for all), or, in a case folder, one neighbourhood or similar area. The work is
// HijunNew's; the dialog shows its lists, checks the entries and reports the progress.
//
//     QWidget* dlg = CreateFormByName("FrmHijunNew");
//     callDisp(dlg, this, szFolder);      // returns when the dialog is hidden; no result
//     UnloadFormEx(dlg);
//     refresh the lists (tables may have been created)
//
// OK hides the dialog once tables were created; after a refusal, a No or a failure it stays open.
// "閉じる" and the close box hide it. Its position is kept in WindowPos.ini.
class FrmHijunNew : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmHijunNew(QWidget* owner = nullptr);
    ~FrmHijunNew() override;

    // Sets the dialog up for the folder and shows it modally.
    void Disp(const QString& szPath);
    // By name: szPath the folder; no result.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void fillChiikiList();
    void fillYoutoList();
    void okClicked();
    static HijunNew::Entry chosen(const QComboBox* box);

    QComboBox* m_cboHijun;
    QComboBox* m_cboChiiki;
    QComboBox* m_cboYouto;
    QLabel* m_lblChiiki;
    QLabel* m_lblYouto;
    QLabel* m_lblMsg;
    QProgressBar* m_pBar;
    ClsIME m_ime;
    std::unique_ptr<HijunNew> m_hijunNew;
};

}  // namespace pel
