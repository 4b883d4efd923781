#pragma once

#include "core/common/ClaSpread.h"
#include "core/platform/db/Database.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace pel {

class GridView;

// The comparables import wizard of one kind (1 公示地, 2 基準地, 3 取引事例, 4 収益事例) into the
// Hikaku.MDB of a folder, in three steps: the source (this program's data in another folder, or
// the kind's file), the rows of the source to tick, and the start. The overwrite answer given in
// FrmCopyDlg holds for the whole opening of the window. The close box and "閉じる(&Q)" hide it;
// Disp answers nothing.
//
//     QWidget* wiz = CreateFormByName("FrmWizHikakuImport");
//     callDisp(wiz, this, folder, {kind});
//     UnloadFormEx(wiz);
class FrmWizHikakuImport : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmWizHikakuImport(QWidget* owner = nullptr);
    ~FrmWizHikakuImport() override;

    // Opens the wizard on the folder for the kind, unless a start check refuses.
    void Disp(const QString& szPath, qint32 eHikakuKbn);
    // By name: vArgs[0] the kind.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The step shown (the index of the visible panel).
    int currentStep() const;
    // Makes step n the one shown; Next is enabled unless on the last, Back unless on the first.
    void ShowStep(int n);
    // The grid of a file listing.
    ClaSpread& spread() { return m_claSpd; }
    // The overwrite answer remembered in this opening (0 before the first question).
    qint32 rememberedAnswer() const { return m_copyAnswer; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildSourceStep();
    QWidget* buildListStep();
    QWidget* buildStartStep();
    void initWizard();
    // Closes what the wizard holds and remembers its source, once.
    void unload();
    void nextClicked();
    void backClicked();
    void listSourceData();
    void listFolderData();
    void dataKindClicked(int index);
    void pathClicked(int index);
    void referClicked();
    void checkClicked(int mode);
    void startImport();
    void importFromFolder();

    QString m_szPath;
    qint32 m_kind = 1;
    // Opened when the wizard opens and held until it is unloaded.
    DatabasePtr m_hijun;
    DatabasePtr m_hikaku;
    bool m_opened = false;
    bool m_unloaded = false;
    qint32 m_copyAnswer = 0;

    QStackedWidget* m_panWiz;
    std::array<QRadioButton*, 2> m_optDataKbn{};
    std::array<QRadioButton*, 2> m_optDataNendo{};
    std::array<QRadioButton*, 2> m_optPath{};
    QGroupBox* m_frameNendo = nullptr;
    QGroupBox* m_fraMotoSelect = nullptr;
    QLabel* m_lblMotoData = nullptr;
    QLineEdit* m_imTxtMotoPath = nullptr;
    QLineEdit* m_imTxtSakiPath = nullptr;
    QPushButton* m_cmdRefer = nullptr;
    QTreeWidget* m_lvwList = nullptr;
    GridView* m_spd = nullptr;
    ClaSpread m_claSpd;
    QLabel* m_panMsg = nullptr;
    QLabel* m_panSetteiEndMsg = nullptr;
    QProgressBar* m_pBar = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QPushButton* m_cmdOK = nullptr;
};

}  // namespace pel
