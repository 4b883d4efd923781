#pragma once

#include "core/platform/db/Database.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/PrintJob.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QSplitter;

namespace pel {

class AreaListPane;
class ClsTOMJyokyo;
class CoRpt;

// The working screens on the neighbourhood areas of one case folder: a toolbar, and a splitter
// (Spt) dividing the area list (AreaListPane, left) from the open area (PanRight, right). Opened
// by name from the hub with Disp(obFrm, szPath); kept maximised in the frame.
//
// The open area: its F_CODE as text in the "Tag" property of PanRight, "" while none is open.
// While none is, the right pane shows the screen's no-area text instead of its body and
// "開く(&O)" is disabled.
//
// Save first: the open area is saved (saveArea) before another is opened, before printing
// (runPrint) and before closing, and before whatever a screen runs through saveOpenArea; a save
// that answers False or raises (the unexpected-error box) cancels that action. Before printing, a
// save that raises is said by the print job instead, with the file it could not write (a case on
// a place that cannot be written prints what it holds as long as nothing was changed). Before
// another area is opened and before closing, a save that fails for a known cause (a case on a
// place that cannot be written) asks once whether to go on without the change
// (saveOrLeaveUnsaved: "変更を保存せずに、選んだ地域を開きますか？", "変更を保存せずに閉じますか？"),
// unless the user changed nothing since the area was loaded (AsLoaded: what the screen filled in
// by itself is not the user's change), when it goes on without a word. Each of these takes the
// figure still being typed in the screen first (takeTypedEntry): a figure refused stops it, the
// user left in the box.
//
// A screen gives its form name, caption title, no-area text and print tools, builds its body
// into the right pane (setRightBody) and implements:
//   saveArea()        writes the open area (only called while one is open); False when refused,
//                     having said why; a raised error is reported here and counts as False;
//   loadArea(code)    reads the area into the body; False when it could not (having said why), the
//                     area open so far staying open;
//   dispatchTool(id)  its own tools; False for an id it has no action for;
//   openDatabases(), closeDatabases()   databases beyond the case's Osmira.MDB, which the shell
//                     opens (ownership-checked) and closes; onShown() after the first showing.
//
// Disp: caption title + ":【" + szPath + "】"; Osmira.MDB (and openDatabases) must open, else the
// screen closes at once after the open's message, the caller shown again, nothing written. Then
// the toolbar state (below), the no-area state, the list loaded, the screen shown. The splitter's
// left pane width comes from WindowPos.ini on the first showing (default 5300 twips).
//
// Toolbar: the working-screen set (readyWorkingScreenTools) with only the menus "ﾌｧｲﾙ(&F)" and
// "編集(&E)" shown, "ID_FILE_EXIT", "ID_EDIT_COPY" and "ID_EDIT_PASTE" hidden, "ID_FILE_COMPACT"
// disabled. The shell acts on "ID_FILE_HOME" (close), "ID_FILE_SAVE" (saveOpenArea),
// "ID_FILE_EXIT" (the frame closes), "ID_EDIT_SELECT", "ID_EDIT_SELECTAS", "ID_EDIT_SELECTCLA"
// (the list's selection); then the screen's dispatchTool; any other id shows "[ id ] が存在しま
// せん！" unless it is a menu heading. The right button on the list pops up the "ID_EDIT" menu.
//
// Close ("ID_FILE_HOME", the close box, the frame ending): the open area saved as above; a failure
// cancels the close unless the user chose to close without the change. Otherwise closeDatabases, Osmira.MDB closed, the splitter width saved, the caller shown
// again when it still exists (its LoadData is not called), the screen unloaded.
class AreaListScreen : public QWidget, public NamedForm {
    Q_OBJECT
public:
    ~AreaListScreen() override;

    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    ToolBarSet& tools() const { return *m_tools; }
    AreaListPane& pane() const { return *m_pane; }
    QSplitter* splitter() const { return m_spt; }
    QWidget* rightPane() const { return m_panRight; }

    // The open area's key (F_CODE as text; "" when none) and its code (0 when none).
    QString openKey() const;
    qint32 openCode() const;

    // "開く(&O)": saves the open area, then opens the last selected area in list order. Nothing
    // when none is selected.
    void openSelected();
    // Saves the open area: True when none is open or the save succeeded.
    bool saveOpenArea();

protected:
    AreaListScreen(const QString& formName, const QString& captionTitle, const QString& noAreaText,
                   const QList<ToolBarSet::ToolDef>& printTools, QWidget* parent);

    const QString& casePath() const { return m_szPath; }
    const DatabasePtr& database() const { return m_db; }
    QWidget* caller() const { return m_obFrm; }

    // The width of the list (twips) the first time the screen shows, while none was kept: 5300
    // unless the screen's body needs more of the screen's width.
    void setDefaultListWidth(double twips) { m_defaultListWidth = twips; }
    // The body of the right pane, shown while an area is open (owned by the pane).
    void setRightBody(QWidget* body);
    QWidget* rightBody() const { return m_body; }
    // The panels at the head of a body: its title (PanTitle, bold and larger) and the guide line
    // of the open area (PanGuide, sunken).
    static QLabel* makeTitlePanel(const QString& text);
    static QLabel* makeGuidePanel();
    // Makes the code the open area (0: none), the body shown.
    void setOpenCode(qint32 code);
    // loadArea, then what the screen shows remembered as the user's starting point; False when
    // the area was not loaded.
    bool openArea(qint32 code);
    // Whether the user changed anything since the open area was loaded: its inputs, or keptState;
    // answered when asked (AsLoaded::changedWhenAsked).
    std::function<bool()> userChanged() const;
    // No area open: the key cleared, the body hidden, the no-area text shown, "開く(&O)" disabled.
    void showNoArea();

    // Runs a print job of the screen: the open area saved first (a failure ends it), on the case
    // database and folder. The job's addPages, stem and mode are the screen's.
    bool runPrint(PrintJob job);
    // Runs a print job whose pages are those of the selected areas in list order: each area is
    // read again and handed to page; an area deleted meanwhile is passed over.
    bool runAreaPrint(PrintJob job, const std::function<void(CoRpt&, ClsTOMJyokyo&)>& page);
    // "ID_FILE_PREVIEW" runs print in mode 1 (preview), "ID_FILE_PRINT" in mode 0; False for any
    // other id.
    static bool runPrintTool(const QString& id, const std::function<void(qint32)>& print);

    virtual bool saveArea() = 0;
    virtual bool loadArea(qint32 code) = 0;
    virtual bool dispatchTool(const QString& id);
    virtual bool openDatabases() { return true; }
    virtual void closeDatabases() {}
    virtual void onShown() {}
    // What the save writes that the screen keeps outside its inputs and the user can change, as
    // bytes that compare equal exactly when it is the same (none by default).
    virtual QByteArray keptState() const { return QByteArray(); }

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onToolClick(const QString& id);
    // The open area saved, True when none is open; a failure raises.
    bool saveAreaRaising();

    QString m_captionTitle;
    QString m_szPath;
    QPointer<QWidget> m_obFrm;
    DatabasePtr m_db;
    ToolBarSet* m_tools;
    QSplitter* m_spt;
    AreaListPane* m_pane;
    QWidget* m_panRight;
    QLabel* m_noArea;
    QWidget* m_body = nullptr;
    AsLoaded m_asLoaded;
    double m_defaultListWidth = 5300;
    bool m_shownOnce = false;
    bool m_unloaded = false;
};

}  // namespace pel
