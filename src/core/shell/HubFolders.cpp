#include "core/shell/HubFolders.h"

#include "core/common/AppContext.h"
#include "core/common/DatabaseOwner.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduFileOperation.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/db/ReadBounds.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/shell/MduBackup.h"
#include "core/shell/MduStartUp.h"
#include "core/shell/MduUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace pel {

namespace {

void warn(const QString& text) {
    MsgBox(text, vbExclamation);
}

// An entry of that name is there, whatever it is (a dangling link included).
bool entryExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The longest name, in bytes of the file system's own encoding, a folder inside parent may take.
qsizetype longestName(const QString& parent) {
    const long most = ::pathconf(QFile::encodeName(parent).constData(), _PC_NAME_MAX);
    return most > 0 ? qsizetype(most) : 255;
}

[[noreturn]] void raisePathFileAccess() {
    throw VbError(75, QStringLiteral("パス/ファイル アクセス エラーです。"));
}

// The real folders directly inside the folder, in name order; links are left out.
QFileInfoList subFolders(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                                      QDir::Name | QDir::IgnoreCase);
}

// folderKey: the folder's key as its node carries it (the root as the setting spells it).
void walk(const QString& folder, const QString& folderKey, const QString& card, std::vector<HubFolderNode>& nodes) {
    for (const QFileInfo& info : subFolders(folder)) {
        const QString path = info.filePath();
        nodes.push_back({path, info.fileName(), folderKey, !card.isEmpty() && path == card});
        walk(path, path, card, nodes);
    }
}

QString joinPath(const QString& parent, const QString& name) {
    return AddBackslash(parent) + name;
}

// Whether two files hold the same bytes; False when either cannot be read.
bool sameContents(const QString& file1, const QString& file2) {
    QFile a(file1);
    QFile b(file2);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!a.atEnd()) {
        if (a.read(kChunk) != b.read(kChunk))
            return false;
    }
    return true;
}

// Whether the path is the folder or lies below it (letter case ignored, as paths are compared).
bool isInside(const QString& path, const QString& folder) {
    return AddBackslash(path).toUpper().startsWith(AddBackslash(folder).toUpper());
}

}  // namespace

// ---- Kinds --------------------------------------------------------------------------------------

bool isSameFolder(const QString& path1, const QString& path2) {
    return IsSamePath(AddBackslash(path1), AddBackslash(path2));
}

HubFolderKind hubFolderKind(const QString& path, const QString& root, const QString& card) {
    if (isSameFolder(path, root))
        return HubFolderKind::Root;
    if (!card.isEmpty() && isSameFolder(path, card))
        return HubFolderKind::Card;
    return HubFolderKind::Other;
}

HubPane hubPaneFor(const QString& path, const QString& root, const QString& card) {
    switch (hubFolderKind(path, root, card)) {
    case HubFolderKind::Root:
        return HubPane::RootGuide;
    case HubFolderKind::Card:
        return HubPane::Card;
    case HubFolderKind::Other:
        break;
    }
    return HasCaseData(path) ? HubPane::Case : HubPane::NewData;
}

// ---- Settings and preparation -------------------------------------------------------------------

QString LoadHubRoot() {
    QString root = GetRootPath();
    if (root.isEmpty()) {
        root = AppContext::current().writablePath(QStringLiteral("Dat"));
        if (!FolderExists(root))
            MakeFolder(root);
        SetRootPath(root);
    }
    return root;
}

bool PrepareHubFolder(const QString& path, bool bCardFolder, const std::function<void(const QString&)>& status) {
    const auto show = [&](const QString& text) {
        if (status)
            status(text);
    };
    // Files another program holds keep the user waiting once for the whole folder.
    const SharedOpeningWait wait;
    // A restore into the folder cut off half way is undone before anything reads the folder.
    if (!RecoverInterruptedSwap(path))
        return false;
    // What repairs killed meanwhile left beside the files is finished first: a journal whose file a
    // repair replaced is no longer that file's, and must not be judged against it.
    RemoveLeftRepairCopies(path);
    // Writes a kill cut off are played back, and the super-journals they no longer need go.
    settleJournals(path);
    // A damaged database is said once, here, and no screen opens it.
    QStringList problems = CheckFolderDatabases(path);
    // Journals of other files set aside on the way are said in the same box.
    TellDatabaseNotices([&](const QStringList& notices) {
        problems = notices + problems;
        if (!problems.isEmpty())
            warn(problems.join(QStringLiteral("\r\n\r\n")));
    });
    if (!bCardFolder && !CopyCardFiles(path))
        return false;
    show(QStringLiteral("只今ﾃﾞｰﾀのコンバート中・・・"));
    UpgradeFolder(path);
    // The files the copy brought and those the conversion wrote are checked now, while the
    // folder is being opened: left to the next click, that click would read them again although
    // nothing changed them since. Files unchanged since the check above are not read again, and
    // what it said is not said twice.
    const QStringList checked = CheckFolderDatabases(path);
    TellDatabaseNotices([&](const QStringList& notices) {
        QStringList later = notices + checked;
        later.removeIf([&problems](const QString& problem) { return problems.contains(problem); });
        if (!later.isEmpty())
            warn(later.join(QStringLiteral("\r\n\r\n")));
    });
    show(QStringLiteral("評価書ﾃﾞｰﾀ読み込み中です・・・"));
    const QString card = GetCardMDBPath();
    if (!card.isEmpty() && FileExists(findPathIgnoringCase(joinPath(card, QStringLiteral("Mst.MDB"))))) {
        // A master file that did not open has been said by its opening: the loaders, which then
        // empty the caches and fail for want of it, add nothing to that.
        const bool opened = OpenMstDB(card);
        try {
            LoadMstCache();
            LoadKenCache();
            LoadShiCache();
        } catch (const std::exception& e) {
            if (opened)
                ShowUnknownError(e, kContactText);
        }
        CloseMstDB();
    }
    return true;
}

QStringList CheckFolderDatabases(const QString& folder) {
    QStringList problems;
    // Files only, links left out, as 修復と最適化 takes them.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (!file.fileName().endsWith(QLatin1String(".MDB"), Qt::CaseInsensitive))
            continue;
        const QString problem = CheckDatabaseFile(file.filePath());
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems;
}

// ---- The tree -----------------------------------------------------------------------------------

std::vector<HubFolderNode> walkHubFolders(const QString& root, const QString& cardFolder) {
    std::vector<HubFolderNode> nodes;
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return nodes;
    walk(QDir::cleanPath(root), root, FolderExists(cardFolder) ? cardFolder : QString(), nodes);
    return nodes;
}

int findFolderKey(const QStringList& keys, const QString& path) {
    for (int i = 0; i < keys.size(); ++i) {
        if (isSameFolder(keys[i], path))
            return i;
    }
    return -1;
}

// ---- Titles and search --------------------------------------------------------------------------

bool ReadTitle(const QString& szFile, ClsTOMTitle& obTitle) {
    obTitle.Clear();
    // A file found damaged has been said once when its folder was opened.
    if (!FileExists(szFile) || !NotedDatabaseProblem(szFile).isEmpty())
        return false;
    DatabasePtr db;
    bool found = false;
    if (OpenCheckedDatabase(db, szFile, false, false, true)) {
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_CODE").arg(obTitle.TableName()));
        if (!rs->eof())
            found = obTitle.RsToObj(*rs);
        CloseRecordset(rs);
    }
    CloseDatabase(db);
    if (!found)
        obTitle.Clear();
    return found;
}

const std::vector<HubSearchColumn>& hubSearchColumns() {
    // The valuation date column is wide enough for a whole era date ("令和06年04月01日").
    static const std::vector<HubSearchColumn> columns = {
        {QStringLiteral("ﾌｫﾙﾀﾞ名"), 2000},  {QStringLiteral("価格時点"), 2000},
        {QStringLiteral("事務所名"), 2000}, {QStringLiteral("路線(河川)名"), 2000},
        {QStringLiteral("工事箇所"), 2000}, {QStringLiteral("工事番号"), 2000},
        {QStringLiteral("ﾌﾙﾊﾟｽ"), 3000},
    };
    return columns;
}

namespace {

// The title of a case read for the search, which reads every case below a place and must write
// none of them: the file is opened read-only and bounded, and is not opened at all where an
// opening would have to write (a journal to play back or to set aside). False when there is no
// title to show; `problem` then says why, naming the file, when the file is at fault.
bool readTitleForSearch(const QString& szFile, ClsTOMTitle& title, QString& problem) {
    title.Clear();
    problem.clear();
    if (!FileExists(szFile))
        return false;
    problem = NotedDatabaseProblem(szFile);
    if (!problem.isEmpty())
        return false;
    if (QFileInfo(szFile).size() == 0) {
        problem = EmptyDatabaseText(szFile);
        return false;
    }
    // What stands at the journal's name that SQLite cannot read is said as every opening says it.
    try {
        raiseWhenJournalUnread(szFile);
    } catch (const VbError& e) {
        problem = e.description();
        return false;
    }
    // The journal as the search first finds it: one that stands otherwise once the file is read
    // appeared (or was written) meanwhile.
    const QString journal = journalPathOf(szFile);
    const std::optional<FileState> journalFirst = fileStateOf(journal);
    const JournalBeside beside = journalBeside(szFile);
    switch (beside) {
    case JournalBeside::None:
    case JournalBeside::BeingWritten:  // another copy of the program writing now: read as it stands
        break;
    case JournalBeside::MayBeOwn:
        // Said as the opening says it: the place (the file or its folder) cannot be written, or
        // opening the folder plays the log.
        if (!journalWrittenBeside(szFile) && walStandsBeside(szFile)) {
            problem = placeOfFileWritable(szFile) ? walLeftForItsFolderText(szFile)
                                                  : walUnplayedByAReaderError(szFile, false).description();
            return false;
        }
        problem = PlaceIsWritable(QFileInfo(szFile).absolutePath()) ? journalLeftForItsFolderText(szFile)
                                                                     : journalInReadOnlyPlaceError(szFile).description();
        return false;
    case JournalBeside::FileDamaged:
        problem = damagedBesideJournalError(szFile).description();
        return false;
    case JournalBeside::InUse:
        problem = fileInUseError(szFile).description();
        return false;
    case JournalBeside::Refused:
        if (!journalWrittenBeside(szFile) && walStandsBeside(szFile)) {
            problem = walRefusedText(szFile);
            return false;
        }
        problem = QStringLiteral("データベース '%1' の横に、このファイルのものではない書き込み途中の記録が"
                                 "残っています。このﾌｫﾙﾀﾞを開くと、その記録は使わずに別の名前で残します。")
                      .arg(szFile);
        return false;
    }
    bool found = false;
    try {
        DatabasePtr db = openReadOnly(szFile);
        if (!CheckOwnership(*db, szFile, false)) {
            problem = QStringLiteral("'%1' はこのﾌﾟﾛｸﾞﾗﾑのﾃﾞｰﾀではありません。").arg(szFile);
            return false;
        }
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_CODE").arg(title.TableName()));
        if (!rs->eof())
            found = title.RsToObj(*rs);
        CloseRecordset(rs);
    } catch (const std::exception& e) {
        const std::optional<FileState> journalNow = fileStateOf(journal);
        if (!(journalNow && journalNow != journalFirst) && journalWrittenBeside(szFile) &&
            journalDeletedUnplayed(szFile)) {
            // A journal SQLite deletes unplayed (its super-journal gone: the write across files it
            // belongs to finished) keeps a reader from the file all the same; the folder's opening
            // removes it and leaves the file as it stands.
            problem = QStringLiteral("データベース '%1' の横に、書き込みの済んだ記録が残っています。"
                                     "このﾌｫﾙﾀﾞを開くと、その記録は使わずに削除し、データベースは今のまま使います。")
                          .arg(szFile);
        } else if ((journalNow && journalNow != journalFirst) || journalWrittenBeside(szFile) ||
                   beingWritten(szFile)) {
            // A journal that appeared, or was written, while the file was read, or any other that
            // stands and is not known to be one SQLite deletes (the same name taken again by a
            // writer saving in a loop): another program writing the file now.
            problem = QStringLiteral("データベース '%1' はほかのプログラムが書き込みに使用中のため、読めませんでした。"
                                     "書き込みが終わってから、もう一度検索してください。")
                          .arg(szFile);
        } else {
            problem = DescribeDatabaseFailure(szFile, e);
        }
        found = false;
    }
    if (!found)
        title.Clear();
    return found;
}

}  // namespace

std::vector<HubSearchHit> searchHubFolders(const QString& place, const QString& folderText,
                                           const QString& valueText) {
    std::vector<HubSearchHit> hits;
    QStringList problems;
    ClsTOMTitle title;
    for (const HubFolderNode& node : walkHubFolders(place)) {
        const bool folderPasses = folderText.isEmpty() || node.path.contains(folderText);
        QString problem;
        const bool hasTitle = readTitleForSearch(joinPath(node.path, QStringLiteral("Osmira.MDB")), title, problem);
        if (!problem.isEmpty())
            problems << problem;
        bool valuePasses = valueText.isEmpty();
        for (qint32 i = 1; hasTitle && !valuePasses && i <= title.ItemCount(); ++i)
            valuePasses = CStr(title.COLDATA(i)).contains(valueText);
        if (!folderPasses || !valuePasses)
            continue;
        const auto text = [&](const char* column) {
            return hasTitle ? CStr(title.COLDATA(QString::fromLatin1(column))) : QString();
        };
        hits.push_back({node.path,
                        {node.name, hasTitle ? GetKakakuJitenString(title) : QString(), text("F_JIMUSHO_NAME"),
                         text("F_ROSEN_NAME"), text("F_KOUJI_KASHO"), text("F_KOUJI_BANGO"), node.path}});
    }
    // What could not be read is said once for the whole search.
    if (!problems.isEmpty())
        warn(QStringLiteral("次のﾃﾞｰﾀは読めなかったため、表題の項目を空欄にして表示します。") +
             QStringLiteral("\r\n\r\n") + problems.join(QStringLiteral("\r\n\r\n")));
    return hits;
}

// ---- Folder commands ----------------------------------------------------------------------------

QString newFolderName(const QString& parent) {
    const QString base = QStringLiteral("新しいフォルダ");
    QString name = base;
    for (int n = 1; entryExists(joinPath(parent, name)); ++n)
        name = base + QStringLiteral("(%1)").arg(n);
    return name;
}

QString NewFolder(const QString& selected, const QString& rootSetting, const QString& card) {
    if (selected.isEmpty()) {
        warn(QStringLiteral("フォルダを選択して下さい。"));
        return QString();
    }
    if (!card.isEmpty() && isSameFolder(selected, card))
        return QString();
    if (rootSetting.isEmpty()) {
        warn(QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞが設定されていません。"));
        return QString();
    }
    if (!FolderExists(rootSetting)) {
        warn(QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞに誤りがあります。ﾙｰﾄﾌｫﾙﾀﾞの設定をしなおして下さい。"));
        return QString();
    }
    const QString path = joinPath(selected, newFolderName(selected));
    if (!MakeFolder(path))
        raisePathFileAccess();
    return path;
}

bool RenameCommand(const QString& selected, const QString& card) {
    if (!card.isEmpty() && isSameFolder(selected, card)) {
        warn(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞは名前の変更できません。"));
        return false;
    }
    return !selected.isEmpty();
}

HubRename RenameFolder(const QString& path, const QString& parentPath, const QString& oldText,
                       const QString& newText) {
    HubRename result;
    if (newText == oldText)
        return result;
    result.outcome = HubRename::Refused;
    if (newText.contains(QLatin1Char('\\'))) {
        warn(QStringLiteral("フォルダ名中に『\\』を指定することはできません。"));
        return result;
    }
    if (newText.contains(QLatin1Char('/'))) {
        warn(QStringLiteral("フォルダ名中に『/』を指定することはできません。"));
        return result;
    }
    // "" would name the parent itself, "." and ".." the parent and the one above it.
    if (newText.isEmpty()) {
        warn(QStringLiteral("フォルダ名を指定してください。"));
        return result;
    }
    if (newText == QLatin1String(".") || newText == QLatin1String("..")) {
        warn(QStringLiteral("フォルダ名に『%1』を指定することはできません。").arg(newText));
        return result;
    }
    if (parentPath.isEmpty())
        raiseVbError(vberr::ObjectNotSet);
    if (QFile::encodeName(newText).size() > longestName(parentPath)) {
        warn(QStringLiteral("フォルダ名が長すぎます。短い名前を指定してください。"));
        return result;
    }
    const QString newPath = joinPath(parentPath, newText);
    if (entryExists(newPath)) {
        warn(newText + QStringLiteral(" は既に存在しますので指定できません。"));
        return result;
    }
    // What a kill left is settled where its journals say the files are, before they move.
    settleJournalsBeneath(path);
    if (!QDir().rename(path, newPath))
        raisePathFileAccess();
    result.outcome = HubRename::Renamed;
    result.newPath = newPath;
    return result;
}

QString rekeyPath(const QString& key, const QString& oldPath, const QString& newPath) {
    if (key == oldPath)
        return newPath;
    const QString below = AddBackslash(oldPath);
    if (key.startsWith(below))
        return AddBackslash(newPath) + key.mid(below.size());
    return key;
}

QString selectionAfterDelete(const QStringList& siblings, int index, const QString& parent) {
    if (index + 1 < siblings.size())
        return siblings[index + 1];
    if (index > 0)
        return siblings[index - 1];
    return parent;
}

bool DeleteFolder(const QString& selected, const QString& root, const QString& card) {
    if (selected.isEmpty()) {
        warn(QStringLiteral("ﾌｫﾙﾀﾞを選択して下さい。"));
        return false;
    }
    switch (hubFolderKind(selected, root, card)) {
    case HubFolderKind::Root:
        warn(QStringLiteral("最上位のﾌｫﾙﾀﾞは削除できません。"));
        return false;
    case HubFolderKind::Card:
        warn(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞは削除できません。"));
        return false;
    case HubFolderKind::Other:
        break;
    }
    // A folder in the trash may be put back: whole, wherever it goes.
    settleJournalsBeneath(selected);
    const qint32 result = ShellDelete(selected, kShellAllowUndo);
    if (result != 0 && result != kShellCancelled && entryExists(selected))
        warn(QStringLiteral("ﾌｫﾙﾀﾞをごみ箱に移動できませんでした。") + QStringLiteral("\r\n") + selected);
    return !entryExists(selected);
}

QString CopyFolder(const QString& selected, const QString& card) {
    if (!card.isEmpty() && isSameFolder(selected, card)) {
        warn(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞはｺﾋﾟｰできません。"));
        return QString();
    }
    return selected;
}

QString pasteTargetPath(const QString& parent, const QString& sourceName) {
    const QString prefix = QStringLiteral("コピー～");
    QString target = joinPath(parent, sourceName);
    for (int n = 0; entryExists(target); ++n)
        target = joinPath(parent, prefix + (n == 0 ? QString() : QString::number(n)) + sourceName);
    return target;
}

QString PasteFolder(bool clipboardHasText, const QString& clipboardText, const QString& selected,
                    const QString& card) {
    if (!clipboardHasText) {
        warn(QStringLiteral("データの型が一致しません！"));
        return QString();
    }
    if (!card.isEmpty() && !selected.isEmpty() && isSameFolder(selected, card)) {
        warn(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞに貼り付けできません。"));
        return QString();
    }
    const QFileInfo source(clipboardText);
    if (clipboardText.isEmpty() || !source.isDir())
        return QString();
    if (selected.isEmpty()) {
        warn(QStringLiteral("コピー先のフォルダを選択してください。"));
        return QString();
    }
    if (isInside(selected, clipboardText)) {
        warn(QStringLiteral("コピー元のﾌｫﾙﾀﾞの中には貼り付けできません。"));
        return QString();
    }
    const QString target = pasteTargetPath(selected, QDir(QDir::cleanPath(clipboardText)).dirName());
    // The copy takes the files as they are once opened, with no journal to play back.
    settleJournalsBeneath(clipboardText);
    const qint32 result = ShellCopy(clipboardText, target, kShellMultiDestFiles | kShellNoConfirmation | kShellNoConfirmMkdir);
    if (result != 0 || !QFileInfo(target).isDir()) {
        // The target name was free: whatever lies there now is this copy's unfinished part.
        if (entryExists(target))
            QDir(target).removeRecursively();
        warn(QStringLiteral("ﾌｫﾙﾀﾞの貼り付けに失敗しました。") + QStringLiteral("\r\n") + clipboardText);
        return QString();
    }
    return target;
}

// ---- Database commands --------------------------------------------------------------------------

QStringList CompactFolder(const QString& folder) {
    const QString crlf = QStringLiteral("\r\n");
    QStringList failed;
    if (MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ") + crlf + folder + crlf +
                   QStringLiteral("にあるﾃﾞｰﾀに対して修復と最適化を実行します。") + crlf + QStringLiteral("よろしいですか？"),
               vbYesNo | vbDefaultButton2 | vbQuestion) != vbYes)
        return failed;
    try {
        CloseFolderDatabases(folder);
    } catch (const std::exception&) {
    }
    // Files only, links left out: a link could reach a database outside the folder.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                                           QDir::Name | QDir::IgnoreCase);
    QStringList databases;
    for (const QFileInfo& file : files) {
        if (file.fileName().toUpper().endsWith(QLatin1String(".MDB")))
            databases << file.fileName();
    }
    // Every file is compacted on a copy beside it: a place that cannot be written (a CD, a
    // write-protected stick) can take none, and is said once.
    if (!databases.isEmpty() && !PlaceIsWritable(folder)) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ") + crlf + folder + crlf +
                   QStringLiteral("は書き込みできない場所にあるため、修復と最適化を実行できません。") + crlf +
                   QStringLiteral("書き込みできる場所にｺﾋﾟｰしてから実行してください。"),
               vbExclamation);
        return databases;
    }
    QStringList reasons;
    for (const QString& name : std::as_const(databases)) {
        QString why;
        bool done = false;
        try {
            done = CompactDB(joinPath(folder, name), &why);
        } catch (const std::exception& e) {
            why = QString::fromLocal8Bit(e.what());
        }
        if (!done) {
            failed << name;
            reasons << (why.isEmpty() ? name : name + QStringLiteral("：") + why);
        }
    }
    // Journals of other files set aside as the files were opened are said first.
    TellDatabaseNotices([&](const QStringList& notices) {
        if (!notices.isEmpty())
            warn(notices.join(crlf + crlf));
    });
    if (failed.isEmpty())
        MsgBox(QStringLiteral("修復と最適を実行しました。"), vbInformation);
    else
        MsgBox(QStringLiteral("次のﾌｧｲﾙは修復と最適化ができませんでした。ﾌｧｲﾙは元のまま残してあります。") + crlf +
                   reasons.join(crlf),
               vbExclamation);
    return failed;
}

bool CopyCardTables(const QString& folder) {
    const QString card = GetCardMDBPath();
    if (!card.isEmpty() && isSameFolder(folder, card)) {
        warn(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞには複写できません。"));
        return false;
    }
    if (MsgBox(QStringLiteral("カードフォルダの比準表を、現在のデータフォルダに複写してもよいですか？"), vbYesNo) != vbYes)
        return false;
    if (folder.isEmpty() || !FolderExists(folder))
        return false;
    CloseFolderDatabases(folder);
    const QString name = QStringLiteral("Hijun.MDB");
    if (!CopyCardHijun(folder) ||
        !sameContents(joinPath(card, name), findPathIgnoringCase(joinPath(folder, name))))
        return false;
    MsgBox(QStringLiteral("ｶｰﾄﾞ比準表が複写しました。"), vbInformation);
    return true;
}

}  // namespace pel
