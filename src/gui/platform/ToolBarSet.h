#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QToolBar;
class QWidget;

namespace pel {

// A screen's toolbar: a menu bar and button bands whose tools are reached by their id ("ID_FILE",
// "ID_FILE_SAVE", "ID_認定基準表" …). A tool is one action wherever it appears, so its caption, its
// shown, enabled and ticked states are the same on its menu and on every band that carries it.
// A menu heading is a tool too (hiding "ID_EDIT" hides the whole menu), and a hidden menu can
// still be popped up by its id. Every click of a tool raises ToolClick with its id; the screen
// dispatches on the id. The entry being typed on the screen (the set's parent) is taken first
// (takeTypedEntry): a figure the box refuses is said and the tool does nothing.
// While the menu bar has the keys (Alt tapped, a menu closed by Escape), it shows its current
// menu highlighted as an open one is, so that the user sees where the keys go: a key no menu takes
// leaves it so, never lost out of sight.
// Key letters: Alt with the letter of a shown menu heading opens it; a hidden heading takes no
// letter (Alt with it does what Alt with a letter nothing owns does), so that the keys never go to
// a menu bar that shows nothing of where they went. A tool on a band that no menu carries (a
// print of its own band) answers Alt with the letter its caption shows, as a button does; a tool
// a menu of the menu bar carries is reached by its menu (Alt+F, then its letter).
//
//     ToolBarSet tools;
//     readyWorkingScreenTools(tools, {{"ID_FILE_EXCEL", "様式第１号(&E)..."}});
//     applyCaseScreenState(tools);
//     layout->setMenuBar(tools.widget());
//     connect(&tools, &ToolBarSet::ToolClick, this, &FrmTitle::onToolClick);
//
// Asking for an id the set does not hold answers the empty or False value and changes nothing.
class ToolBarSet : public QObject {
    Q_OBJECT

public:
    struct ToolDef {
        QString id;
        QString caption;
    };

    explicit ToolBarSet(QObject* parent = nullptr);
    ~ToolBarSet() override;

    // The menu bar above the bands, to be placed at the top of the screen; owned by the set until
    // placed in a layout.
    QWidget* widget() const { return m_widget; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QToolBar* band(const QString& name) const { return m_bands.value(name); }

    // ---- Building -------------------------------------------------------------------------------
    // A menu heading at the end of the menu bar.
    void addMenu(const QString& id, const QString& caption);
    // A tool at the end of a menu; a tool already defined is placed there as it is. bTicked makes
    // a tool with a ticked state.
    void addTool(const QString& menuId, const QString& id, const QString& caption, bool bTicked = false);
    // A tool on no menu (a band or a pop-up may carry it); nothing when it exists.
    void defineTool(const QString& id, const QString& caption, bool bTicked = false);
    void addSeparator(const QString& menuId);
    // A button band at the end of the row of bands.
    void addBand(const QString& name);
    // A defined tool at the end of a band; an id of no tool adds nothing.
    void addToBand(const QString& bandName, const QString& id);
    // Takes the tool off the band (it stays on its menu); nothing when the band does not carry it.
    void removeFromBand(const QString& bandName, const QString& id);
    // Answers the separator, null when there is no such band.
    QAction* addBandSeparator(const QString& bandName);

    // ---- Tools ----------------------------------------------------------------------------------
    bool hasTool(const QString& id) const;
    // A menu heading: a tool that only opens a menu, whose click needs no action.
    bool isMenu(const QString& id) const;
    QString caption(const QString& id) const;
    void setCaption(const QString& id, const QString& caption);
    bool isShown(const QString& id) const;
    void setShown(const QString& id, bool bShown);
    bool isEnabled(const QString& id) const;
    void setEnabled(const QString& id, bool bEnabled);
    bool isTicked(const QString& id) const;
    void setTicked(const QString& id, bool bTicked);
    // Several tools at once.
    void setShown(const QStringList& ids, bool bShown);
    void setEnabled(const QStringList& ids, bool bEnabled);

    // Pops the menu up at the point (global coordinates), whether its heading is shown or not.
    void popup(const QString& menuId, const QPoint& globalPos);
    QMenu* menu(const QString& menuId) const { return m_menus.value(menuId); }
    QAction* action(const QString& id) const { return m_tools.value(id); }

    // The screens' answer to a clicked id they have no action for: nothing for a menu heading,
    // otherwise "[ " + id + " ] が存在しません！" (critical).
    void reportUnknownTool(const QString& id) const;

signals:
    void ToolClick(const QString& id);

private:
    QAction* ensureTool(const QString& id, const QString& caption, bool bTicked);
    // A hidden heading's text lacks the mark of its key letter, so that the menu bar claims no key
    // for it.
    void showHeadingCaption(QAction* heading);
    // The buttons of the tool on the bands answer Alt with the caption's key letter where no menu
    // of the menu bar carries the tool, and no key where one does.
    void giveBandsKeyLetter(QAction* tool);

    QPointer<QWidget> m_widget;  // gone with the screen that holds it
    QMenuBar* m_menuBar;
    QWidget* m_bandRow;
    QHash<QString, QAction*> m_tools;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QToolBar*> m_bands;
};

// The toolbar every working screen starts from, in this order:
//   "ID_FILE" "ﾌｧｲﾙ(&F)": "ID_FILE_HOME" "ﾒﾆｭｰへ戻る(&H)...", —, "ID_FILE_SAVE" "保存(&S)", —, the
//       screen's own print tools (with a separator after them when there are any),
//       "ID_FILE_COMPACT" "修復と最適化(&R)...", —, "ID_FILE_EXIT" "終了(&X)";
//   "ID_EDIT" "編集(&E)": "ID_EDIT_COPY" "ｺﾋﾟｰ(&C)", "ID_EDIT_PASTE" "貼り付け(&V)", "ID_EDIT_CUT"
//       "削除(&D)", —, "ID_EDIT_RENAME" "名前の変更(&M)", —, "ID_EDIT_SELECT" "すべて選択(&A)",
//       "ID_EDIT_SELECTAS" "選択の切り替え(&I)", "ID_EDIT_SELECTCLA" "選択の解除(&E)";
//   "ID_VIEW" "表示(&V)"; "ID_DATA" "ﾃﾞｰﾀ(&D)": "ID_DATA_IO" "ﾃﾞｰﾀ授受(&D)";
//   "ID_TOOL" "ﾂｰﾙ(&T)": "ID_TOOL_BACKUP" "ﾊﾞｯｸｱｯﾌﾟ(&B)...", "ID_TOOL_RESTOR" "ﾚｽﾄｱ(&R)...", —,
//       "ID_TOOL_OPTION" "ｵﾌﾟｼｮﾝ(&O)...";
//   "ID_WINDOW" "ｳｨﾝﾄﾞｳ(&W)"; "ID_HELP" "ﾍﾙﾌﾟ": "ID_HELP_VERSION" "ﾊﾞｰｼﾞｮﾝ情報(&V)...";
//   bands "標準" ("ID_FILE_HOME") and "編集" ("ID_FILE_SAVE", "ID_EDIT_COPY", "ID_EDIT_PASTE",
//   "ID_EDIT_CUT", then the print tools).
// Every tool starts shown and enabled.
void readyWorkingScreenTools(ToolBarSet& tools, const QList<ToolBarSet::ToolDef>& printTools = {});

// The state the case screens (title page, per-page settings, print options) open with: only the
// file menu shown; "ID_FILE_EXIT" and "ID_FILE_COMPACT" hidden; "ID_FILE_HOME" and "ID_FILE_SAVE"
// enabled; "ID_EDIT_CUT", "ID_EDIT_COPY" and "ID_EDIT_PASTE" disabled.
void applyCaseScreenState(ToolBarSet& tools);

}  // namespace pel
