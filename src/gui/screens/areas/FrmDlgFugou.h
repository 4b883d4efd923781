#pragma once

#include "core/platform/db/Database.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace pel {

class ClsTOMJyokyo;

// "標準地番号登録": the number of a neighbourhood area (標準地の番号) with its region kind and use,
// asked when an area is created or renumbered. The number must be free among the case's areas;
// kind and use are chosen anew every time, never preselected. Storing the record is the caller's
// business. Its position is kept in WindowPos.ini.
//
//     QWidget* dlg = CreateFormByName("FrmDlgFugou");
//     if (callDisp(dlg, this, szPath, {QVariant::fromValue(&jyokyo), 1}).toInt() == 1)
//         save jyokyo;
//     UnloadFormEx(dlg);
class FrmDlgFugou : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmDlgFugou(QWidget* owner = nullptr);
    ~FrmDlgFugou() override;

    // Shows the dialog modally for the area record and answers 1 after an accepted OK: the record's
    // F_FUGOU and F_HYOJUN_FUGOU then hold the number, F_CHIIKI_KBN the kind, F_YOUTO_NAME the use.
    // 2 after cancel or the close box, and at once when the folder's Osmira.MDB does not open (after
    // the open's message), the number then not being testable; the record is then unchanged.
    int Disp(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 eSanteiKbn);
    // By name: vArgs[0] the record as a ClsTOMJyokyo*, vArgs[1] the mode (1, standard land).
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void chiikiChanged();
    void okClicked();

    QSpinBox* m_fugou;
    QLineEdit* m_letter;  // hidden: the number as a letter
    QComboBox* m_chiiki;
    QComboBox* m_youto;
    QWidget* m_note;  // the forms of kind 5, shown only for it
    QList<QWidget*> m_order;
    DatabasePtr m_db;
    qint32 m_code = 0;
    int m_result = 2;
};

}  // namespace pel
