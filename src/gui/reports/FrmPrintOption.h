#pragma once

#include "gui/common/MduMainGui.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;

namespace pel {

// The print options of a case: kind 1, the only one, is whether the similar-area outline starts a
// new page for every neighbourhood area (Option.ini, section "印刷設定", key
// "類似地域概要説明書を近隣地域毎に印刷", "1" or "0"). The case folder's Option.ini holds the case's
// choice; the program folder's holds the default a case without one shows. Confirming writes the
// case's file; registering writes the default, says so and leaves the dialog open; cancel and the
// close box write nothing. The dialog hides; its caller unloads it. Its position is kept in
// WindowPos.ini.
//
//     QWidget* dlg = CreateFormByName("FrmPrintOption");
//     callDisp(dlg, this, szPath, {1});
//     UnloadFormEx(dlg);
class FrmPrintOption : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmPrintOption(QWidget* owner = nullptr);
    ~FrmPrintOption() override;

    // Shows the options of kind eShoriKbn for the case folder szPath modally.
    void Disp(const QString& szPath, qint32 eShoriKbn);
    // By name: vArgs[0] the kind.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

private:
    QString caseIni() const;
    QString writeValue() const;
    void confirm();
    void registerDefault();
    void closeEvent(QCloseEvent* event) override;

    QGroupBox* m_pan;
    QCheckBox* m_chkRuiji;
    QString m_path;
    qint32 m_kind = 0;
};

}  // namespace pel
