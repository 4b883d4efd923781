#pragma once

#include "core/differential/KijunGrid.h"
#include "core/platform/db/Database.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QAction;
class QLabel;

namespace pel {

class CoRpt;
class GridModel;
class GridView;
class ToolBarSet;

// What the three criteria-table editors (regional, comparables', parcel) share: a modal window on
// one database of a case folder with a title panel, a toolbar, indexed panels of which one is
// shown, and grids whose entry cells the keyboard walks. A derived editor builds its panels and
// grids, says what its grids are and how they load and save; the base runs the window.
//
//     class FrmKijun_Nintei_Chiiki : public KijunEditorForm {
//         FrmKijun_Nintei_Chiiki() : KijunEditorForm(QStringLiteral("FrmKijun_Nintei_Chiiki")) {
//             for (…) addPanel(new GridView(grid));     // SSPanel(1) …
//         }
//         QVariant Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) override {
//             …;  showPanel(kind);
//             runEditor(szPath, "地域要因格差認定基準表登録:【" + szPath + "】");
//             return {};
//         }
//         void loadKijun() override;  bool saveKijun() override;  …
//     };
//
// Toolbar: the menu band holds "ﾌｧｲﾙ(&F)" ("戻る(&H)..." ID_FILE_HOME, a separator, "終了(&X)"
// ID_FILE_EXIT) and "ｳｨﾝﾄﾞｳ(&W)" (ID_WINDOW); the band "標準" holds 戻る, then "保存(&S)"
// (ID_FILE_SAVE), "印刷ﾌﾟﾚﾋﾞｭｰ(&R)..." (ID_FILE_PREVIEW) and "印刷(&P)..." (ID_FILE_PRINT), then
// what the editor adds (offerImport, addBandTool). A click is dispatched on the tool id: 戻る closes
// the window, 終了 closes it and then the program's frame, 保存 saves (a failure reported), the
// print tools print; the editor's dispatchTool gets the other ids, and an id nobody handles shows
// "[ " + id + " ] が存在しません！" (menu headings excepted). Errors of a command go to the
// unexpected-error box. The print tools stay disabled while the program has no report layer.
//
// Life: runEditor opens the database with the ownership check; a database that does not open or is
// not the program's shows no editor and writes nothing (the check has shown its message), and so
// does a loadKijun that raises (after the unexpected-error box). Otherwise the geometry kept in
// WindowPos.ini comes back, the title panel gets mainTitle(), the grid is loaded and the window
// runs modally. Every way out (戻る, 終了, the close box, Escape) ends the run, and then the grid is
// saved without a question (SaveOnUnload); a failed save is reported and the window closes all
// the same: closing is never cancelled. Then the database is closed and the geometry kept.
//
// Printing (0 print, 1 preview) saves first (a failed save ends the job), disables the window,
// shows "只今印刷データを作成中です・・・", hands the report object printDatabase() as its case
// database, adds the pages (addPrintPages: form 6-1 of the case folder by Print08) and ends the job
// with Print_exec, so the pages reach the printer or the preview; any error clears the status bar
// and shows "印刷中にエラーが発生しました。処理を中断します。".
//
// Keyboard: a grid given to watchGrid moves as the criteria grids do. Whenever the active cell
// leaves a cell, the cursor goes to KijunNextEntry of the new cell (past the last column to the
// first value column of the next row, from the wrap row back to row 1, on past locked cells),
// unless a mouse press on a grid that sets the one-shot flag came first: then the move goes where
// the user clicked and the flag is cleared.
class KijunEditorForm : public QDialog, public NamedForm {
    Q_OBJECT
public:
    ~KijunEditorForm() override;

    ToolBarSet& tools() const { return *m_tools; }
    QLabel* mainTitle() const { return m_panMainTitle; }
    const QString& casePath() const { return m_szPath; }
    const DatabasePtr& database() const { return m_db; }
    // SSPanel(n), n from 1; null outside.
    QWidget* panel(int n) const;
    // The grid view of panel n; null outside 1 … panelCount() or for a panel added without one.
    GridView* spd(int n) const;
    int panelCount() const { return int(m_panels.size()); }
    // The panel shown (0 none).
    int shownPanel() const { return m_shownPanel; }
    // Whether the next leave-cell event goes where it was asked (set by a mouse press).
    bool skipSuppressed() const { return m_skipSuppressed; }

    // The toolbar's click handler (what a click on a tool runs).
    void onToolClick(const QString& id);
    // Saves the grid; a failure is reported ("ﾃﾞｰﾀの書き込みに失敗しました。" for False, the
    // unexpected-error box for a raised error). True when saved.
    bool saveReporting();
    // PrintKijunNintei: 0 prints, 1 previews. True when the job ran to its end.
    bool printKijun(qint32 ePrintMode);
    // Places the panels and their grids for the window's size (on every resize).
    void ArrangePanels();

protected:
    explicit KijunEditorForm(const QString& formName, QWidget* parent = nullptr);

    // ---- Building (in the derived constructor) ---------------------------------------------------
    // Puts "基準表の普通を取込" (ID_認定基準表取込) on the band "標準", for the editor that offers
    // the import.
    void offerImport();
    // A tool of the editor's own at the end of the band "標準", after a separator.
    void addBandTool(const QString& id, const QString& caption, bool bTicked = false);
    // Shows or hides a tool of addBandTool together with its separator.
    void setBandToolShown(const QString& id, bool bShown);
    // Adds SSPanel(n+1) holding the grid view (and whatever else the editor places on it later);
    // panels start hidden. Answers the panel.
    QWidget* addPanel(GridView* view);
    // Adds a panel holding a new grid view of the name, watched as a criteria grid (watchGrid).
    GridView* addGridPanel(const QString& gridName);
    // The grid names of the eight region-kind panels, 1 住宅 … 8 畑地.
    static const QStringList& regionGridNames();
    // Shows panel n alone (0 hides them all).
    void showPanel(int n);
    // Leave-cell and mouse-press handling of the criteria grids on the grid.
    void watchGrid(GridModel& grid);

    // ---- Running -----------------------------------------------------------------------------------
    // Opens szDbFile of the case folder with the ownership check, loads and shows the window with
    // the caption, and returns when it has closed and saved. False when nothing was shown.
    bool runEditor(const QString& szPath, const QString& szCaption,
                   const QString& szDbFile = QStringLiteral("Osmira.MDB"));

    // ---- What the editor says ----------------------------------------------------------------------
    // Fills the grid from database(); raising shows no editor.
    virtual void loadKijun() = 0;
    // Writes the grid into database(); False or a raised error when that failed.
    virtual bool saveKijun() = 0;
    // What closing writes (the parcel editor adds its flags); the base saves the grid.
    virtual bool SaveOnUnload();
    // The text of PanMainTitle; none leaves the designed caption.
    virtual std::optional<QString> mainTitleText() const { return std::nullopt; }
    // How the keyboard wraps on the grid; none: the grid has no criteria movement.
    virtual std::optional<KijunWrap> kijunWrap(const GridModel& grid) const = 0;
    // Whether a mouse press on the grid sets the one-shot flag.
    virtual bool mousePressSetsFlag(const GridModel& grid) const;
    // The pages of a print job; form 6-1 of every standard area of the case folder by default.
    virtual void addPrintPages(CoRpt& obRpt, qint32 ePrintMode);
    // The case database the report reads; the editor's own database by default.
    virtual DatabasePtr printDatabase();
    // The editor's own tools; False for an id it has no action for.
    virtual bool dispatchTool(const QString& id);
    // After the panels are placed (to place what lies over a grid).
    virtual void panelsArranged() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unloadSteps();

    ToolBarSet* m_tools;
    QLabel* m_panMainTitle;
    QWidget* m_body;
    QList<QWidget*> m_panels;
    QList<GridView*> m_views;
    QHash<QString, QAction*> m_bandToolSeparators;
    int m_shownPanel = 0;
    QString m_szPath;
    DatabasePtr m_db;
    bool m_skipSuppressed = false;
    bool m_exitProgram = false;
};

}  // namespace pel
