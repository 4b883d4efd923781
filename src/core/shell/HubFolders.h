#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pel {

class ClsTOMTitle;

// The hub's folders without its windows: what kind a folder is, the folders below the root as the
// tree shows them, the search, and the folder commands (new folder, rename, delete, copy and
// paste). The hub form shows what these answer and forwards the user's acts to them; every refusal
// and question goes through the prompt service from here.
//
// Folders are walked in name order (letter case ignored), and a symbolic link is never followed:
// a link below the root is no folder of the tree, of the search or of a copy, so a link that
// points back up cannot make a walk endless.

// ---- Kinds --------------------------------------------------------------------------------------

// The same folder: the paths equal once each has one trailing separator, letter case ignored.
bool isSameFolder(const QString& path1, const QString& path2);

// The root folder never holds data; the card folder holds the masters and the card tables; any
// other folder is a management folder or a case folder.
enum class HubFolderKind { Root, Card, Other };
HubFolderKind hubFolderKind(const QString& path, const QString& root, const QString& card);

// The four states of the hub's right pane.
enum class HubPane {
    RootGuide,  // the root: a guide text, no panel
    Card,       // the card folder: the menu with the card guide, only the card panels enabled
    NewData,    // a folder without case data: the panel offering to create it
    Case,       // a case folder: the menu with the case's title
};
// The pane of a folder as it is now (HasCaseData decides between a new folder and a case).
HubPane hubPaneFor(const QString& path, const QString& root, const QString& card);

// ---- Settings and preparation -------------------------------------------------------------------

// The root of the tree as set; an empty setting becomes the program's "Dat" folder (made when
// missing), which is written back.
QString LoadHubRoot();

// Readies a folder before the hub shows it. A restore into it that was cut off half way is
// undone first (RecoverInterruptedSwap; when that fails the answer is False), then what writes cut
// off by a kill left beside its databases is settled (settleJournals) and each database is
// checked (CheckFolderDatabases): what is wrong is said in one message, and no screen opens a file
// found damaged. An ordinary folder then receives the card folder's
// Hijun.MDB, ZanchiRitu.MDB and Hikaku.MDB it lacks (CopyCardFiles, which shows its own failures);
// when that fails nothing else happens and the answer is False. Then the folder's databases are
// brought to the running version (UpgradeFolder) and the master caches are reloaded from the card
// folder's Mst.MDB when it exists. `status` receives the status-bar texts of the steps.
bool PrepareHubFolder(const QString& path, bool bCardFolder,
                      const std::function<void(const QString&)>& status = {});
// Checks every database directly in the folder (CheckDatabaseFile); answers what is wrong, one
// message naming its file for each file that is not whole.
QStringList CheckFolderDatabases(const QString& folder);

// ---- The tree -----------------------------------------------------------------------------------

struct HubFolderNode {
    QString path;        // the node's key: the folder's full path as the file system spells it
    QString name;        // its text
    QString parentPath;  // the key of its parent node (the root as passed, for the top level)
    bool isCardFolder = false;  // exactly the card folder's path: its selected picture differs
};

// Every folder below the root, a parent before its children, siblings in name order. The root
// itself is not among them (it is the top node). cardFolder marks its node only when it exists
// and its path is spelt exactly as the node's.
std::vector<HubFolderNode> walkHubFolders(const QString& root, const QString& cardFolder = QString());

// The key among the keys that names the path (isSameFolder); -1 when none does.
int findFolderKey(const QStringList& keys, const QString& path);

// ---- Titles and search --------------------------------------------------------------------------

// The title page of the case database file (T_TITLE, its first row) into the record, after the
// ownership check with its message. False, the record cleared, when the file is missing, not the
// program's, or holds no title row.
bool ReadTitle(const QString& szFile, ClsTOMTitle& obTitle);

// One found folder: its key and the texts of the search list's columns, in the list's order.
struct HubSearchHit {
    QString path;
    QStringList columns;
};
struct HubSearchColumn {
    QString heading;
    int widthTwips;
};
// "ﾌｫﾙﾀﾞ名", "価格時点", "事務所名", "路線(河川)名", "工事箇所", "工事番号", "ﾌﾙﾊﾟｽ".
const std::vector<HubSearchColumn>& hubSearchColumns();

// Every folder below the place (never the place itself) that passes both tests, in tree order:
// folderText "" or contained in the full path; valueText "" or contained in a column of its title
// row, numbers included as their text. Both tests are case-sensitive. A folder without a title
// row shows empty title columns and passes the value test only when valueText is "".
// The search writes nothing: each case file is read read-only and bounded, and one that could be
// read only by writing it (a journal beside it to play back or set aside), or that is empty,
// damaged, not the program's or found damaged before, shows empty title columns; what is wrong
// with each is said in one box (exclamation) at the end, naming the files.
std::vector<HubSearchHit> searchHubFolders(const QString& place, const QString& folderText,
                                           const QString& valueText);

// ---- Folder commands ----------------------------------------------------------------------------
// Each refusal shows its message (exclamation) and changes nothing on disk. An operation that
// fails on disk raises a VbError, for the caller's unexpected-error box, after undoing what it did.

// The first free name of "新しいフォルダ", "新しいフォルダ(1)", "新しいフォルダ(2)" … in the folder.
QString newFolderName(const QString& parent);
// Makes the new folder in the selected one; answers its path, "" when refused: no folder selected,
// the card folder (without a word), the root setting empty or its folder missing.
QString NewFolder(const QString& selected, const QString& rootSetting, const QString& card);

// The rename of a tree node's folder to the text the user typed.
struct HubRename {
    enum Outcome { Unchanged, Refused, Renamed } outcome = Unchanged;
    QString newPath;
};
// Whether the selected folder may be renamed (the card folder may not); True starts the editing.
bool RenameCommand(const QString& selected, const QString& card);
// The same text does nothing. Refused: "\" or "/" in the name, the names "", "." and "..", a name
// longer than the file system takes ("フォルダ名が長すぎます。…") and a name that exists beside
// it. No parent (the top node) raises.
HubRename RenameFolder(const QString& path, const QString& parentPath, const QString& oldText,
                       const QString& newText);
// A key after its folder or a folder above it was renamed; any other key (a sibling whose name
// merely begins with the old name among them) is returned unchanged.
QString rekeyPath(const QString& key, const QString& oldPath, const QString& newPath);

// The folder the tree selects after the node at `index` among `siblings` is removed: the next
// sibling, else the previous one, else the parent.
QString selectionAfterDelete(const QStringList& siblings, int index, const QString& parent);
// Deletes the folder with everything in it to the trash after asking. Refused: nothing selected,
// the root, the card folder. True when the folder is gone; a declined question is False; a move
// the trash refuses is reported and leaves the folder whole.
bool DeleteFolder(const QString& selected, const QString& root, const QString& card);

// The path a copied folder travels as on the clipboard; "" when refused (the card folder).
QString CopyFolder(const QString& selected, const QString& card);
// The first free target in the parent for a copy of the source: its own name, then "コピー～" and
// the name, then "コピー～1" and the name, "コピー～2" …
QString pasteTargetPath(const QString& parent, const QString& sourceName);
// Pastes the clipboard's folder into the selected one; answers the copy's path, "" when nothing
// was pasted. Nothing without a word when the text names no folder; refused: no text on the
// clipboard, the card folder as target, nothing selected, a target inside the source or the source
// itself. A copy that fails is reported and removed again.
QString PasteFolder(bool clipboardHasText, const QString& clipboardText, const QString& selected,
                    const QString& card);

// ---- Database commands --------------------------------------------------------------------------

// Repairs and compacts every database file (*.MDB, letter case ignored) directly in the folder,
// after asking (No, the default, does nothing). The folder's open databases are closed first, so
// that none is in use. The files CompactDB failed on are named in one box (exclamation), each
// with why ("Osmira.MDB：空のファイル(0バイト)で、データがありません。"), and answered; such a file
// is left as it was. When none failed, "修復と最適を実行しました。" (information). A folder in a
// place that cannot be written is said once, before any file is tried, and every database file
// of it is answered.
QStringList CompactFolder(const QString& folder);

// Puts the card folder's Hijun.MDB over the folder's after asking (Yes/No). The card folder itself
// is refused before the question (the file would be copied onto itself); after a Yes, a folder
// that is "" or missing gets nothing. "ｶｰﾄﾞ比準表が複写しました。" only when the folder's file
// now holds exactly the card folder's; the copy's own failures are shown by CopyCardHijun. True
// when copied.
bool CopyCardTables(const QString& folder);

}  // namespace pel
