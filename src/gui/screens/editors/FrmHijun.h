#pragma once

#include "core/editors/HijunFilters.h"
#include "core/editors/HijunGrid.h"
#include "core/editors/HijunList.h"
#include "core/platform/db/Database.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTreeWidget;

namespace pel {

class ClsTHijunMain;
class GridView;
class ToolBarSet;

// What a caller of the editor's single-table mode offers: when the editor closes it hands the
// caller the table record it was opened with.
class HijunDataReceiver {
public:
    virtual ~HijunDataReceiver() = default;
    virtual void LoadHijunData(const ClsTHijunMain& obTFmt) = 0;
};

// "比準表作成" / "基準表作成": the comparison tables (kind 2) or criteria tables (kind 1) of a
// folder's Hijun.MDB, one open at a time in the grid of HijunGrid.
//
// List mode (from the hub): filters and the list of the folder's table items on the left
// (HijunFilters, HijunList), the open table on the right. "開く(&O)", "表示開始(&G)" and closing save
// the open table first and stop when that fails; the deletions close it without saving.
//
// Single-table mode (from the differential-rate sheet and the comparable card): only the record's
// table, no list; with bCellLock every cell locked, "編集不可" shown and nothing written; the cell
// of the two ranks given is the active one, white on red. Closing shows the caller again and,
// when it is a HijunDataReceiver, hands it the record.
//
//     QWidget* form = CreateFormByName("FrmHijun");
//     callDisp(form, this, szPath, {2, QVariant::fromValue(&record), true, szRank1, szRank2});
//
// A Hijun.MDB that fails the ownership check closes the screen after its warning, writing
// nothing; so does the one item that has no comparison table (HijunList::IsRefusedItem), after
// "比準表はありません。表示できません。". In both cases the caller is shown again and gets no record.
// The creation and deletion dialogs and the import wizard are reached by name; while a form is
// not part of the program its button or tool is disabled.
class FrmHijun : public QWidget, public NamedForm {
    Q_OBJECT
public:
    explicit FrmHijun(QWidget* parent = nullptr);
    ~FrmHijun() override;

    // vArgs: eKijunHijunKbn (1 or 2), then optionally obTFmt (a ClsTHijunMain*; null or absent
    // for list mode), bCellLock, vDat1 (the standard land's rank), vDat2 (the comparable's).
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;
    void Disp(QWidget* obFrm, const QString& szPath, qint32 eKijunHijunKbn, const ClsTHijunMain* obTFmt = nullptr,
              bool bCellLock = false, const QString& vDat1 = QString(), const QString& vDat2 = QString());

    ToolBarSet& tools() const { return *m_tools; }
    bool singleTable() const { return m_single; }
    // The open table (none before Disp).
    HijunGrid* table() const { return m_table.get(); }
    const HijunFilters* filters() const { return m_filters.get(); }
    GridView* gridView() const { return m_spdView; }
    QTreeWidget* list() const { return m_lvw; }
    // The items the list shows, by the number each list line carries (Qt::UserRole).
    const QList<HijunListItem>& items() const { return m_items; }

    // "表示開始(&G)": saves the open table, then reads the list with the chosen filters.
    void ReadHijunList();
    // "開く(&O)": saves the open table, then opens the last selected item.
    void OpenSelected();
    // "保存(&S)"; True when nothing is open, read-only or written.
    bool SaveHijun();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolBar();
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    void setUpScreen();
    void showFilters();
    void filterChosen(int list, int index);
    void kbnChosen();
    void readList();
    void ClearEditArea();
    void LoadHijun(const HijunKey& key);
    void ShowTableTitle(const HijunKey& key);
    void showKetaHasu();
    void RefreshFilters();
    void selectOpenItem();
    void DeleteSelected();
    void runDeletionDialog();
    void runNewDialog();
    void runImportWizard();
    // Lets the database go while a form that opens it itself runs, then opens it again; False
    // (the screen closing) when it no longer opens.
    bool runWithDatabaseClosed(const QString& szFormName, const QString& szPath, const QVariantList& vArgs = {});
    bool reopenDatabase();
    void setEnterDirection();
    void chooseEnterDirection();
    void onToolClick(const QString& id);
    // Closes the screen at once, before it was shown: the caller back, no record handed over.
    void refuse();
    bool unloadSteps();

    ToolBarSet* m_tools;
    QSplitter* m_spt;
    QWidget* m_panLeft;
    QRadioButton* m_optKbn[2];
    QComboBox* m_cboHijun;
    QComboBox* m_cboChiiki;
    QComboBox* m_cboYouto;
    QComboBox* m_cboJyoken;
    QLabel* m_lvwTitle;
    QPushButton* m_cmdOpen;
    QPushButton* m_cmdNew;
    QPushButton* m_cmdImport;
    QLabel* m_newGuide;
    QLabel* m_importGuide;
    QTreeWidget* m_lvw;
    QLabel* m_panRight;
    QWidget* m_panRightBody;
    QLabel* m_mainTitle;
    QLabel* m_guide;
    QLineEdit* m_txtJyoken;
    QLineEdit* m_txtKomoku;
    QWidget* m_fraReCalc;
    QComboBox* m_cboKeta;
    QComboBox* m_cboHasu;
    QLabel* m_lblMsg;
    QLabel* m_panelMsg;
    GridView* m_spdView = nullptr;

    qint32 m_kind = 2;
    QString m_szPath;
    QPointer<QWidget> m_obFrm;
    bool m_single = false;
    bool m_cellLock = false;
    // The caller's record in single-table mode, handed back on close; none once dropped.
    std::unique_ptr<ClsTHijunMain> m_record;
    DatabasePtr m_db;
    std::unique_ptr<HijunGrid> m_table;
    std::unique_ptr<HijunFilters> m_filters;
    QList<HijunListItem> m_items;
    ClsIME m_ime;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;
};

}  // namespace pel
