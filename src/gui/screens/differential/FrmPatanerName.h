#pragma once

#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace pel {

// "パターン名入力": the name of a saved parcel criteria pattern (KijunPattern) for one use. Mode 1
// (パターン登録) takes a new name or one of the saved ones in an editable combo; modes 2
// (パターン取得) and 3 (パターン削除) offer the saved names of the use in a list. Its position is
// kept in WindowPos.ini. One dialog serves one command:
//
//     QWidget* dlg = CreateFormByName("FrmPatanerName");
//     if (callDisp(dlg, this, szPath, {szYoutoName, 2}).toInt() == 1)
//         name = qobject_cast<FrmPatanerName*>(dlg)->PatanerName();
//     UnloadFormEx(dlg);
//
// OK with an empty name says so and stays open; ｷｬﾝｾﾙ and the close box hide the dialog and
// answer 2.
class FrmPatanerName : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmPatanerName(QWidget* owner = nullptr);
    ~FrmPatanerName() override;

    // Shows the dialog modally for the use in mode lnKBN (1 登録, 2 取得, 3 削除); answers 1 (OK)
    // or 2 (cancel).
    int Disp(const QString& szYoutoName, qint32 lnKBN);
    // By name: vArgs szYoutoName, lnKBN; szPath is not used.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The name entered or chosen, as typed (blanks kept); empty after cancel.
    QString PatanerName() const { return m_name; }

    QComboBox* cboPataner() const { return m_cboPataner; }
    QComboBox* cboPatanerGet() const { return m_cboPatanerGet; }
    // "OK" (its caption follows the mode) and "ｷｬﾝｾﾙ".
    void clickOk();
    void clickCancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupMode();
    bool LoadPatternNames();
    QComboBox* modeCombo() const;

    QGroupBox* m_frame1;
    QGroupBox* m_framGet;
    QComboBox* m_cboPataner;
    QComboBox* m_cboPatanerGet;
    QPushButton* m_cmdOK;
    QString m_youto;
    qint32 m_kbn = 1;
    QString m_name;
    int m_result = 2;
};

}  // namespace pel
