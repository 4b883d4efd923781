#pragma once

#include "gui/common/MduMainGui.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace pel {

// "FD・CD読込": asks for the folder that holds the municipality list "SIKUCHOU.LZH" of one
// prefecture. The folder typed or chosen last is offered again (QjSystem.ini, "KenShiFDCDPath");
// "取込開始(&G)" keeps it and answers 1, "閉じる(&Q)" and the close box answer 2. The import
// itself is the master screen's (KenShiFd::ImportList).
//
//     QWidget* dlg = CreateFormByName("FrmKenShiFd");
//     const int result = callDisp(dlg, this, QString(), {szKenName}).toInt();
//     const QString folder = dlg->property("FDCDPath").toString();
//     UnloadFormEx(dlg);
class FrmKenShiFd : public QDialog, public NamedForm {
    Q_OBJECT
    Q_PROPERTY(QString FDCDPath READ FDCDPath)
public:
    explicit FrmKenShiFd(QWidget* owner = nullptr);
    ~FrmKenShiFd() override;

    // Shows the dialog modally for the prefecture; 1 to import, 2 not.
    int Disp(const QString& szKenName);
    // By name: vArgs[0] the prefecture's name; szPath is not used.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The folder in the text box.
    QString FDCDPath() const;

private:
    void closeEvent(QCloseEvent* event) override;

    QLabel* m_panTitle;
    QLineEdit* m_imTxtPath;
    int m_result = 2;
};

}  // namespace pel
