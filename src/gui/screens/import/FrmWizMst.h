#pragma once

#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace pel {

// The master import wizard: rows of the eras, the municipalities of one prefecture, the zoning
// districts or the land uses from the Mst.MDB of the card folder or another folder into the
// folder's Mst.MDB, in three steps (the source folder, the master and its rows to tick, the
// start). "ｷｬﾝｾﾙ" and the close box hide it.
//
//     QWidget* wiz = CreateFormByName("FrmWizMst");
//     callDisp(wiz, this, cardFolder, {"T_KEN", "東京都"});
//     UnloadFormEx(wiz);
class FrmWizMst : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmWizMst(QWidget* owner = nullptr);
    ~FrmWizMst() override;

    // szMstName: the table of the master to preselect ("T_ERA", "T_KEN" …); szKenName: the
    // prefecture to preselect.
    void Disp(const QString& szPath, const QString& szMstName, const QString& szKenName);
    // By name: vArgs[0] the master's table, vArgs[1] the prefecture.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    int currentStep() const;
    void ShowStep(int n);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildFolderStep();
    QWidget* buildListStep();
    QWidget* buildStartStep();
    void initWizard();
    void nextClicked();
    void backClicked();
    void masterChosen(int index);
    bool loadSourceList();
    void startImport();

    QString m_szPath;
    // The master last listed through the master list, and the source folder the list shows.
    int m_mstIndex = 0;
    QString m_motoPath;

    QStackedWidget* m_panWiz = nullptr;
    std::array<QRadioButton*, 2> m_optPath{};
    QLineEdit* m_imTxtMotoPath = nullptr;
    QLineEdit* m_imTxtSakiPath = nullptr;
    QPushButton* m_cmdRefer = nullptr;
    QComboBox* m_cboMst = nullptr;
    QComboBox* m_cboKen = nullptr;
    QTreeWidget* m_lvwList = nullptr;
    QProgressBar* m_pBar = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QPushButton* m_cmdNext = nullptr;
};

}  // namespace pel
