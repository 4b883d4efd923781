#pragma once

#include "core/editors/HijunSetteiEditor.h"
#include "core/platform/db/Database.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTreeWidget;

namespace pel {

class GridView;
class ToolBarSet;

// "比準計算設定": the calculation settings of the comparison tables of one folder's Hijun.MDB, group
// by group (factor kind, region kind, use), over HijunSetteiEditor. The left pane filters and
// lists the groups ("表示開始(&G)"); "開く(&O)" or a double click opens one in the right pane, after
// saving the one open. The totals' four boxes and the conditions' grid edit the settings object;
// "保存(&S)", opening another group and closing write the group's rows without asking. A failed
// save keeps the group open, and the screen open when it was closing.
//
// Disp(obFrm, szPath) opens the folder's Hijun.MDB; one that is missing or not the program's
// closes the screen after the open's message, writing nothing, and shows the caller again.
// Closing shows the caller again and calls its LoadData.
class FrmHijunSettei : public QWidget, public NamedForm {
    Q_OBJECT
public:
    explicit FrmHijunSettei(QWidget* parent = nullptr);
    ~FrmHijunSettei() override;

    // vArgs may hold lnCode, which designates nothing and is ignored.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    ToolBarSet& tools() const { return *m_tools; }
    HijunSetteiEditor* editor() const { return m_editor.get(); }
    QTreeWidget* list() const { return m_lvw; }
    GridView* gridView() const { return m_spdView; }

    // "表示開始(&G)" and "開く(&O)" as the user presses them.
    void Search();
    void OpenSelected();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillChiikiBox();
    void showNoGroup();
    void showGroup();
    void totalChosen(QComboBox* box);
    void onToolClick(const QString& id);
    bool unloadSteps();

    ToolBarSet* m_tools;
    QSplitter* m_spt;
    QRadioButton* m_optAll;      // OptKbn(2)
    QRadioButton* m_optKobetsu;  // OptKbn(0)
    QRadioButton* m_optChiiki;   // OptKbn(1)
    QComboBox* m_cboChiiki;
    QPushButton* m_cmdOpen;
    QTreeWidget* m_lvw;
    QLabel* m_panGuide;
    QLabel* m_panRight;
    QWidget* m_panRightBody;
    QComboBox* m_cboKeta;
    QComboBox* m_cboWaSeki;
    QComboBox* m_cboCalcType;
    QComboBox* m_cboCalcKijun;
    QLabel* m_lblKijunMsg;
    QWidget* m_spdSlot;
    GridView* m_spdView = nullptr;

    std::unique_ptr<HijunSetteiEditor> m_editor;
    ClsIME m_ime;
    DatabasePtr m_db;
    QPointer<QWidget> m_obFrm;
    bool m_filling = false;
    bool m_paneRestored = false;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;
};

}  // namespace pel
