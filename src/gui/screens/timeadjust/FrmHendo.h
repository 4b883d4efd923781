#pragma once

#include "core/common/ClaSpread.h"
#include "core/platform/db/Database.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;

namespace pel {

class ClsJitenShuseiT;
class GridView;
class HendoSheet;
class ToolBarSet;

// "変動率の認定及び諸変動率の比較表" (form 4-2): per neighbourhood area and fluctuation-rate period,
// the annual rates of six sources and the recognised rate (認定変動率) from which the time
// adjustment of every comparable is computed, each with a review text and a strike-out mark, and
// the adopted source. A working screen in the frame's MDI area, always maximised, opened by the
// hub as "FrmHendo":
//
//     QWidget* form = CreateFormByName("FrmHendo");
//     callDisp(form, hub, szPath);        // the hub has hidden itself
//
// The screen is the widgets of a HendoSheet over the case's Osmira.MDB and its own loaded
// ClsJitenShuseiT. The left pane lists the areas; "開く(&O)" (or a double click) opens the last
// selected one after saving the one open. The period grid shows the calculator's periods of the
// area, the detail grid the seven source rows of the active period (hidden, with a note, for a
// period that needs no rates). Rates of 公示標準地, 地価調査地, 不動産鑑定士等 and 認定変動率 reach the
// calculator as they are typed; a period's row is written when the user leaves it, saves, opens
// another area, prints or closes; saving also stores every comparable's time-adjustment rate.
// A period whose row cannot be written keeps the user on it with what was entered.
//
// A case database that does not open or is not the program's, or a calculator that cannot load
// the case, closes the screen at once, writing nothing. Closing saves; a failed save asks once
// whether to close without the change (saveOrLeaveUnsaved). Where the user changed nothing since
// the area was opened and the case cannot be written, closing and opening another area say
// nothing: what failed to be stored is what the screen filled in by itself. Then the caller is
// shown again (it is not asked to reload).
//
// Toolbar: "ID_FILE_HOME" closes, "ID_FILE_SAVE" saves, "ID_FILE_EXCEL" writes form 4-2 of the
// areas selected in the list into the case folder and opens it (disabled without a report
// layer); "ID_EDIT_SELECT", "ID_EDIT_SELECTAS", "ID_EDIT_SELECTCLA" select all, invert, clear the
// list's selection. The detail grid's "登録" stores a review text as a stock sentence, "呼出"
// takes one from the stock-sentence picker (locked while the program has none).
class FrmHendo : public QWidget, public NamedForm {
    Q_OBJECT
public:
    // The columns of the two grids.
    enum PeriodCol { ColNendo = 1, ColStartText = 2, ColStart = 3, ColEndText = 4, ColEnd = 5, ColMonths = 6 };
    enum DetailCol { ColSaiyo = 1, ColRate = 2, ColMemo = 3, ColToroku = 4, ColYobidashi = 5, ColStrike = 6 };

    explicit FrmHendo(QWidget* parent = nullptr);
    ~FrmHendo() override;

    // Opens the screen for the case folder szPath; obFrm is the calling form. vArgs is not used.
    // Answers Empty.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs = {}) override;

    // Loads the area of that F_CODE into the grids; an area that does not read is reported and
    // the open one stays. No save first (the open button saves).
    void OpenJyokyo(qint32 lnCode);
    // The save step: writes the active period's row and stores every comparable's rate. True
    // when written or nothing had to be; False, after saying why, when it failed.
    bool SaveHendo();
    // Form 4-2 of the areas selected in the list, in list order.
    void PrintHendo(qint32 ePrintMode);

    ToolBarSet& tools() const { return *m_tools; }
    HendoSheet* sheet() const { return m_sheet.get(); }
    ClsJitenShuseiT* calculator() const { return m_calc.get(); }
    QTreeWidget* list() const { return m_lvw; }
    GridView* periodView() const { return m_spdPeriod; }
    GridView* detailView() const { return m_spdDetail; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupToolBar();
    void SetupGrids();
    void showIdle();
    void LoadAreaList();
    void ShowGuide();
    void fillPeriods();
    void showDetail();
    void showWarnings();
    void openSelected();
    void onToolClick(const QString& id);
    void onPeriodLeave(int row, int newRow, bool& cancel);
    void onDetailChange(int col, int row);
    void onDetailButton(int col, int row, int buttonDown);
    void registerSentence(int row);
    void pickSentence(int row);
    void selectAll(int mode);
    bool unloadSteps();

    ToolBarSet* m_tools;
    QSplitter* m_spt;
    QSplitter* m_sptRight;
    QTreeWidget* m_lvw;
    QPushButton* m_cmdOpen;
    QLabel* m_panRightCaption;
    QWidget* m_panRightBody;
    QWidget* m_panRightBottom;
    QLabel* m_panGuide;
    QLabel* m_lblPrintNote;
    QLabel* m_lblNoEntries;
    QLabel* m_panMsg;
    GridView* m_spdPeriod;
    GridView* m_spdDetail;
    ClaSpread m_spd[2];
    ClsIME m_ime;

    QString m_szPath;
    QPointer<QWidget> m_obFrm;
    DatabasePtr m_db;
    std::unique_ptr<ClsJitenShuseiT> m_calc;
    std::unique_ptr<HendoSheet> m_sheet;
    QString m_kakakuJiten;
    bool m_activated = false;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;
};

}  // namespace pel
