#pragma once

#include "core/imports/HijunSelection.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QWidget;

namespace pel {

// The comparison-table import wizard: brings comparison tables from the card folder or another
// folder into the folder given, or copies one within it, in three steps (the folders, the items
// to tick, the target). The overwrite answer given in FrmCopyDlg holds for the whole opening of
// the window. Opened with a region kind and a use (the similar-area screen), the first step leads
// to the items of that region and use at once. The close box and "閉じる(&Q)" hide it.
//
//     QWidget* wiz = CreateFormByName("FrmWizHijunImp");
//     callDisp(wiz, this, folder, {lnChiikiKbn, szYoutoName});
//     UnloadFormEx(wiz);
class FrmWizHijunImp : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmWizHijunImp(QWidget* owner = nullptr);
    ~FrmWizHijunImp() override;

    void Disp(const QString& szPath, qint32 lnChiikiKbn, const QString& szYoutoName);
    // By name: vArgs[0] the region kind, vArgs[1] the use name.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    int currentStep() const;
    void ShowStep(int n);
    qint32 rememberedAnswer() const { return m_copyAnswer; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildFolderStep();
    QWidget* buildListStep();
    QWidget* buildTargetStep();
    void initWizard();
    void pathClicked(int index);
    void nextClicked();
    void backClicked();
    bool fillHijunNameList(int kind);
    bool fillChiikiList(int kind);
    void fillYoutoList(int kind);
    bool fillAreaGrids();
    void listHijunItems();
    bool checkHijunName();
    void startClicked();
    void startImport();
    void startCopy();

    // The box set of a kind: 1 step 1, 2 copy source, 3 copy target, 4 import target.
    QComboBox* chiikiBox(int kind) const;
    QComboBox* youtoBox(int kind) const;
    bool cardSide(int kind) const { return kind <= 2 ? m_folders.motoCard : m_folders.sakiCard; }
    QString sideFolder(int kind) const;
    qint32 kbnOf(int kind) const;
    QString hijunNameOf(int kind) const;

    QString m_szPath;
    qint32 m_lnChiikiKbn = 0;
    QString m_szYoutoName;
    HijunFolders m_folders;
    qint32 m_copyAnswer = 0;

    QStackedWidget* m_panWiz = nullptr;
    std::array<QRadioButton*, 3> m_optPath{};
    QWidget* m_panPath = nullptr;
    QLabel* m_lblMotoPath = nullptr;
    QLineEdit* m_imTxtMotoPath = nullptr;
    QLineEdit* m_imTxtSakiPath = nullptr;
    QPushButton* m_cmdRefer = nullptr;

    std::array<QRadioButton*, 6> m_optKbn{};
    QComboBox* m_cboHijun = nullptr;
    QComboBox* m_cboChiiki = nullptr;
    QComboBox* m_cboYouto = nullptr;
    std::array<QLabel*, 4> m_lblChiiki{};
    std::array<QLabel*, 4> m_lblYouto{};
    QTreeWidget* m_lvwList = nullptr;

    QWidget* m_panNormalMsg = nullptr;
    QWidget* m_panCopyMsg = nullptr;
    std::array<QRadioButton*, 2> m_optHijunName{};
    QLineEdit* m_imTxtHijunName = nullptr;
    QGroupBox* m_frame6 = nullptr;
    QGroupBox* m_frame9 = nullptr;
    QComboBox* m_cboChiikiSaki1 = nullptr;
    QComboBox* m_cboYoutoSaki1 = nullptr;
    QTreeWidget* m_spdKinrin = nullptr;
    QTreeWidget* m_spdRuiji = nullptr;
    QComboBox* m_cboHijunMoto = nullptr;
    QComboBox* m_cboChiikiMoto = nullptr;
    QComboBox* m_cboYoutoMoto = nullptr;
    QLabel* m_lblYoutoName = nullptr;
    QComboBox* m_cboHijunSaki = nullptr;
    QComboBox* m_cboChiikiSaki0 = nullptr;
    QComboBox* m_cboYoutoSaki0 = nullptr;
    QTreeWidget* m_spd = nullptr;
    std::array<QRadioButton*, 3> m_optDataKbn{};

    QLabel* m_lblMsg = nullptr;
    QProgressBar* m_pBar = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QPushButton* m_cmdNext = nullptr;
};

}  // namespace pel
