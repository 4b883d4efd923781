#pragma once

#include "core/shell/HubFolders.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace pel {

class ToolBarSet;

// "ﾌｧｲﾙ選択", the hub: the MDI child of the frame from which case folders are chosen, created,
// copied, backed up and restored, and from which every working screen is opened.
//
// Left, the folders below the root folder, as a tree or as the result list of a search. Right,
// what belongs to the folder shown, in one of four states (HubPane): the root's guide text, the
// card folder's guide with its three panels, the offer to create case data, or the menu of screens
// with the case's title. Showing a folder readies it first (PrepareHubFolder: the card databases
// it lacks, the conversion, the master caches).
//
// A menu panel opens its screen by form name (HubMenu's table): the hub hides itself, creates the
// screen and calls its Disp with the hub and the folder (and the kind, for the screens that take
// one). The screen shows the hub again when it closes, and the title page and the other settings
// screens call LoadData by name:
//
//     QMetaObject::invokeMethod(obFrm, "LoadData");
//
// A panel whose form is not registered stays disabled; a screen that cannot be created or whose
// Disp fails gives the hub back at once. Back from a screen, however it was left, the hub has the
// focus where the user left it (the panel of that screen, with its border), so that Return or Space
// opens it again.
//
// The folder commands and the settings kept between runs (root, view mode, search texts, the last
// folder, the left pane's width) work through HubFolders and the program's settings.
class FrmFileSelect : public QWidget, public NamedForm {
    Q_OBJECT
public:
    explicit FrmFileSelect(QWidget* parent = nullptr);
    ~FrmFileSelect() override;

    // Loads the code lists, runs InitHub and shows the hub (maximised in the frame's MDI area when
    // there is a frame). The frame calls it once, by name, without arguments.
    void Disp();
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // Refreshes the right pane for the current folder (ShowTitle): title labels and menu. Neither
    // reloads the tree nor converts anything.
    Q_INVOKABLE void LoadData();

    // Toolbar, list and settings, then the tree, the last folder selected and shown.
    void InitHub();
    void FillTree(const QString& root);
    // Selects the node naming the path (one trailing separator and letter case ignored) and
    // expands its ancestors; False when there is none.
    bool SelectTreeNode(const QString& path);
    // Kind 1 an ordinary folder, 2 the card folder.
    void ShowFolder(const QString& path, int kind);
    void ShowTitle(const QString& path);
    void ChangeRoot();
    void SaveHubSettings();

    // Backup of a folder and restore into one through FrmBackupRestore; "" is the selected node's
    // folder. A completed run re-initialises the hub.
    void Backup(const QString& szFolder);
    void Restore(const QString& szFolder);

    // ---- What the user does ---------------------------------------------------------------------
    void sspMenuClick(int index);
    void toolClick(const QString& id);
    // sspTool(0) " ﾌｫﾙﾀﾞの作成", (1) the search pane, (2) the tree pane.
    void sspToolClick(int index);
    void cmdNewDataClick();
    void cmdSearchClick();
    void csCmdOpenClick();

    // ---- State ----------------------------------------------------------------------------------
    HubPane pane() const { return m_pane; }
    // The folder last shown (the current folder key).
    QString currentFolder() const { return m_currentKey; }
    // 1 tree pane, 2 search pane.
    int viewMode() const { return m_viewMode; }
    ToolBarSet& tools() const { return *m_tools; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tree's saved width, as far as it leaves the menu its panels' width.
    void restorePaneWidth();
    // Narrows the tree where the menu has less than its panels' width and the hub has room.
    void keepMenuRoom();
    void buildLeft(QWidget* left);
    void buildRight(QWidget* right);
    void buildMenuPanel(QWidget* menu);
    void SetupToolBar();
    void LoadHubSettings();
    void setViewMode(int mode);
    void setRightCaption(const QString& text);  // both panels hidden, the caption shown
    void showRootGuide();
    void setMenuEnabled(bool bCardFolder);
    void hideHub();
    void showHub();
    // The hub shown again after a screen: the focus goes back to where the user left it, when it
    // can still take it.
    void focusWhereLeft();
    QWidget* hubWindow();

    // Opens a screen by name with the hub and the folder; the hub hides while it is open and comes
    // back when it cannot be created or its Disp fails. closeFolders: the databases still open from
    // the folder and the card folder are closed first.
    bool openScreen(const QString& formName, const QString& path, const QVariantList& args, bool closeFolders);
    void OpenCardHijun(int kind);
    void OpenCardZanchiRitu();
    void openByChimoku(const QString& formName, const QString& areaMessage);

    // Folder commands.
    void NewFolder();
    void RenameCommand();
    void afterLabelEdit(QTreeWidgetItem* item);
    // 削除 (ID_EDIT_CUT): the tree's selected folder while the tree has the focus; with the focus
    // in a text box nothing; anywhere else it says that the tree's selection is what is deleted
    // (and, in the search pane, that the tree view is where) and gives the tree the focus.
    void CutCommand();
    void DeleteFolder();
    void CopyCommand();
    void PasteCommand();
    void backupOrRestore(const QString& szFolder, qint16 mode);

    void nodeClick(QTreeWidgetItem* item);
    void setSelectedImage(QTreeWidgetItem* item, bool selected);
    bool RunSearch();
    bool treeHasFocus() const;
    QTreeWidgetItem* selectedNode() const;
    QString selectedKey() const;
    QString cardFolder() const;
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, bool isCard);

    std::unique_ptr<ToolBarSet> m_tools;
    QSplitter* m_spt = nullptr;
    QWidget* m_panTvw = nullptr;
    QWidget* m_panSearch = nullptr;
    QPushButton* m_sspTool[3] = {};
    QTreeWidget* m_tvw = nullptr;
    QTreeWidget* m_lvw = nullptr;
    QLineEdit* m_txtSearchFolder = nullptr;
    QLineEdit* m_txtSearchValue = nullptr;
    QLineEdit* m_txtSearchPlace = nullptr;
    QPushButton* m_csCmdOpen = nullptr;
    QLabel* m_panRightCaption = nullptr;
    QWidget* m_panNew = nullptr;
    QLabel* m_lblNewPath = nullptr;
    QLabel* m_panNewMsg = nullptr;
    QScrollArea* m_vsVP = nullptr;
    QWidget* m_panInfo = nullptr;
    QLabel* m_lblMenuPath = nullptr;
    QLabel* m_lblJimushoName = nullptr;
    QLabel* m_lblRosenName = nullptr;
    QLabel* m_lblKoujiKasho = nullptr;
    QLabel* m_lblKoujiBango = nullptr;
    QLabel* m_lblJitenDate = nullptr;
    QLabel* m_panGuide = nullptr;
    QPushButton* m_sspMenu[31] = {};
    QLabel* m_menuLabel[31] = {};

    ClsIME m_ime;
    HubPane m_pane = HubPane::RootGuide;
    QString m_currentKey;
    int m_viewMode = 1;
    bool m_activated = false;
    bool m_paneRestorePending = false;  // the saved tree width is still to be given its room
    QTreeWidgetItem* m_currentAtPress = nullptr;  // the selected node when the mouse went down
    QPointer<QWidget> m_leftFrom;  // the widget that had the focus as a screen took the hub's place
};

}  // namespace pel
