#include "core/shell/MduBackup.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/archive/Archive.h"
#include "core/platform/archive/FolderWalk.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/text/LineReader.h"
#include "core/platform/vb/VbValue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qint64 kSplitBlock = 10000;
// The files a restore question names one by one; the rest are counted.
constexpr qsizetype kListedRemovals = 10;

// The folder without its trailing separators ("/" stays "/").
QString bareFolder(QString path) {
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

QString volumeName(const QString& stem, qint32 n) {
    return stem + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The file's name up to its first ".".
QString volumeStem(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

[[noreturn]] void raiseAccessError(const QString& path) {
    throw VbError(75, QStringLiteral("パス/ファイル アクセス エラーです。(%1)").arg(path));
}

// Runs a step; when it raises an error, the box "オープンエラー" lets the user run it again (OK) or
// give up (Cancel, answering False). A backup also shows what the archiver said last.
bool repeatOnError(const std::function<void()>& step, const QString* archiverText = nullptr) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            const ErrorReport report = errorReport(e);
            QString text = report.number == 71 ? QStringLiteral("ディスクがセットされていません！")
                                               : QStringLiteral("エラー番号%1が発生しました。").arg(report.number);
            text += kCrLf + report.description + kCrLf;
            if (archiverText)
                text += *archiverText;
            text += QStringLiteral(" 継続しますか？");
            if (MsgBox(text, vbOKCancel, QStringLiteral("オープンエラー")) != vbOK)
                return false;
        }
    }
}

// The work folder among the program's own files, made when missing and emptied of files.
QString prepareWorkFolder() {
    const QString work = AppContext::current().writablePath(QStringLiteral("RestBack"));
    if (!QDir().mkpath(work))
        raiseAccessError(work);
    KillFile(work + QStringLiteral("/*.*"));
    return work + QLatin1Char('/');
}

void copyOrRaise(const QString& from, const QString& to) {
    if (!FileExists(from))
        throw VbError(vberr::FileNotFound, QStringLiteral("ファイルが見つかりません。(%1)").arg(from));
    if (!SafeFileCopy(from, to))
        raiseAccessError(to);
}

qint64 freeBytes(const QString& folder) {
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : 0;
}

// The entries of a folder a backup looks at: links are neither archived nor followed.
QFileInfoList backupCandidates(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

// Whether a file among a folder's entries goes into the archive (atTop: directly in the source).
bool isArchivedFile(const QFileInfo& info, bool atTop, const QString& baseName) {
    if (info.isSymLink() || !info.isFile())
        return false;
    if (atTop && info.fileName().startsWith(baseName + QLatin1Char('.'), Qt::CaseInsensitive))
        return false;
    return !isJournalFileName(info.fileName());
}

// What a backup archives: the source's files, with subDirs also its folders ("name/") and their
// files; links are neither archived nor followed, and a set of the base name lying directly in
// the source is left out. So are the databases' journals: a write a kill cut off is played back
// into its database first (settleJournals), and a journal restored beside its database would be
// taken for a write cut off and played back into it.
void collectEntries(const QString& folder, const QString& prefix, const QString& baseName, bool subDirs,
                    QStringList& entries) {
    settleJournals(folder);
    for (const QFileInfo& info : backupCandidates(folder)) {
        if (info.isSymLink())
            continue;
        const QString name = prefix + info.fileName();
        if (info.isDir()) {
            if (subDirs) {
                entries << name + QLatin1Char('/');
                collectEntries(info.filePath(), name + QLatin1Char('/'), baseName, subDirs, entries);
            }
        } else if (isArchivedFile(info, prefix.isEmpty(), baseName)) {
            entries << name;
        }
    }
}

// Whether collectEntries would find a file, without settling anything: a question asked before
// the user has agreed to the run.
bool holdsArchivedFile(const QString& folder, bool atTop, const QString& baseName, bool subDirs) {
    const QFileInfoList infos = backupCandidates(folder);
    for (const QFileInfo& info : infos)
        if (isArchivedFile(info, atTop, baseName))
            return true;
    if (subDirs) {
        for (const QFileInfo& info : infos)
            if (info.isDir() && !info.isSymLink() && holdsArchivedFile(info.filePath(), false, baseName, true))
                return true;
    }
    return false;
}

QByteArray manifestBytes(qint32 count) {
    const QString text = QStringLiteral("AppTitle = ") + AppContext::appTitle() + kCrLf +
                         QStringLiteral("AppVersion = %1.%2.%3")
                             .arg(AppContext::versionMajor)
                             .arg(AppContext::versionMinor)
                             .arg(AppContext::versionRevision) +
                         kCrLf + QStringLiteral("FileType = ") + kCrLf +
                         QStringLiteral("BackUpDiskCount = %1").arg(count) + kCrLf;
    return cp932::encode(text);
}

void writeManifest(const QString& path, qint32 count) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(manifestBytes(count)) < 0 || !file.commit())
        raiseAccessError(path);
}

// The manifest's volume count (the number after the first "=" of line 4, rounded); 0 when the
// manifest is unreadable, shorter than four lines or holds no positive count.
qint32 manifestVolumeCount(const QString& path) {
    LineReader reader;
    if (!reader.open(path))
        return 0;
    QString line;
    for (int i = 0; i < 4; ++i) {
        if (!reader.readLine(line))
            return 0;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return 0;
    const double count = Val(line.mid(eq + 1));
    if (!(count > 0) || count >= 2147483647.5)
        return 0;
    return CLng(count);
}

// ---- Swapping an extracted tree into its folder ------------------------------------------------
//
// The tree is extracted whole into ".<name>-extract-XXXXXX" beside the folder; what it replaces is
// moved into ".<name>-aside-XXXXXX". The swap is a list of renames (and folders made), worked out
// before anything moves and written to the journal ".<name>-swap" beside the folder, each step
// noted there once made. A swap that stops half way for any reason (a failed rename, a kill) is
// undone: in the process at once, otherwise when the folder is next opened (RecoverInterruptedSwap).
// Undoing rather than finishing: it moves back only files that were on disk before the restore
// began, never an extract whose writes may not have reached the disk, and the user, who never saw
// the restore complete, finds the folder as he last knew it and may run it again.

SwapStepHook& swapStepHook() {
    static SwapStepHook hook;
    return hook;
}

const QString kJournalHeader = QStringLiteral("PELVARO-SWAP 1");

QString journalPath(const QString& folder) {
    const QFileInfo info(folder);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral("-swap");
}

// A temporary folder beside the folder, in the same file system, so that files move by renaming.
// It stays until removed: after a kill its contents are what the next opening needs.
std::unique_ptr<QTemporaryDir> besideFolder(const QString& folder, const QString& purpose) {
    const QFileInfo info(folder);
    auto dir = std::make_unique<QTemporaryDir>(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                               QLatin1Char('-') + purpose + QStringLiteral("-XXXXXX"));
    if (!dir->isValid())
        return nullptr;
    dir->setAutoRemove(false);
    return dir;
}

// The files directly in the folder that a restore replaces, hidden ones included (links count as
// files: they are moved, never followed).
QFileInfoList filesDirectlyIn(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// One step: a rename from → to.
struct SwapStep {
    QString from;
    QString to;
};

// Undoes the steps made, newest first; False when one could not be undone.
bool undoSteps(const std::vector<SwapStep>& steps, size_t made) {
    bool whole = true;
    for (size_t i = made; i-- > 0;) {
        const SwapStep& step = steps[i];
        if (present(step.to) && !QFile::rename(step.to, step.from))
            whole = false;
    }
    return whole;
}

// The steps that move the tree into the destination. With clearFiles the files directly in the
// destination go aside first (its sub-folders stay); a file the tree replaces goes aside as well.
// False when the tree cannot go in (a folder where a file would, or a link on the way); nothing
// has moved then. A folder the destination lacks goes over whole. Folders inside the aside folder
// are made here: they hold nothing yet.
class SwapPlanner {
public:
    SwapPlanner(const QString& dest, const QString& aside) : m_dest(dest), m_aside(aside) {}

    bool plan(const QString& tree, bool clearFiles, std::vector<SwapStep>& steps) {
        if (clearFiles) {
            for (const QFileInfo& file : filesDirectlyIn(m_dest)) {
                steps.push_back({file.filePath(), m_aside + QLatin1Char('/') + file.fileName()});
                m_vacated.insert(file.filePath());
            }
        }
        return place(tree, m_dest, m_aside + QStringLiteral("/.replaced"), steps);
    }

private:
    bool place(const QString& from, const QString& to, const QString& aside, std::vector<SwapStep>& steps) {
        const QFileInfoList infos =
            QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& info : infos) {
            const QString target = to + QLatin1Char('/') + info.fileName();
            const QFileInfo existing(target);
            const bool exists = !m_vacated.contains(target) && (existing.exists() || existing.isSymLink());
            const bool realFolder = exists && existing.isDir() && !existing.isSymLink();
            if (info.isDir()) {
                if (exists && !realFolder)
                    return false;
                // A folder the destination lacks goes over whole, in one rename, so that a tree many
                // levels deep costs one step rather than one per level.
                if (!exists) {
                    steps.push_back({info.filePath(), target});
                    continue;
                }
                if (!place(info.filePath(), target, aside + QLatin1Char('/') + info.fileName(), steps))
                    return false;
                continue;
            }
            if (realFolder)
                return false;
            if (exists) {
                if (!QDir().mkpath(aside))
                    return false;
                steps.push_back({target, aside + QLatin1Char('/') + info.fileName()});
            }
            steps.push_back({info.filePath(), target});
        }
        return true;
    }

    QString m_dest;
    QString m_aside;
    QSet<QString> m_vacated;
};

QByteArray encodedPath(const QDir& base, const QString& path) {
    return path.isEmpty() ? QByteArray() : QUrl::toPercentEncoding(base.relativeFilePath(path));
}

QString decodedPath(const QDir& base, const QByteArray& text) {
    return text.isEmpty() ? QString() : QDir::cleanPath(base.filePath(QUrl::fromPercentEncoding(text)));
}

// The journal: a header, the steps one a line ("from<TAB>to", paths relative to the folder's
// parent and percent-encoded), then one "+" line per step made. Written whole before the first step.
bool writeJournal(const QString& path, const std::vector<SwapStep>& steps) {
    const QDir base = QFileInfo(path).absoluteDir();
    QByteArray text = kJournalHeader.toUtf8() + '\n';
    for (const SwapStep& step : steps)
        text += encodedPath(base, step.from) + '\t' + encodedPath(base, step.to) + '\n';
    text += "=\n";
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

// The steps of a journal and how many were noted as made; False when it is no whole journal.
bool readJournal(const QString& path, std::vector<SwapStep>& steps, size_t& made) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QDir base = QFileInfo(path).absoluteDir();
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines[0] != kJournalHeader.toUtf8())
        return false;
    qsizetype i = 1;
    for (; i < lines.size() && lines[i] != "="; ++i) {
        const QList<QByteArray> parts = lines[i].split('\t');
        if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
            return false;
        steps.push_back({decodedPath(base, parts[0]), decodedPath(base, parts[1])});
    }
    if (i >= lines.size())
        return false;
    made = 0;
    for (++i; i < lines.size(); ++i)
        if (lines[i] == "+")
            ++made;
    made = std::min(made, steps.size());
    return true;
}

// Whether a step was made: the one after the last noted may have been made without its note.
bool stepMade(const SwapStep& step) {
    return !present(step.from) && present(step.to);
}

// What a swap of the folder may leave beside it: its extract and aside folders, and the
// temporary file of a journal whose writing was cut off.
QFileInfoList leftovers(const QString& folder) {
    const QFileInfo info(folder);
    const QRegularExpression name(QStringLiteral("^\\.%1-((extract|aside)-[A-Za-z0-9]{6}|swap\\.[A-Za-z0-9]{6})$")
                                      .arg(QRegularExpression::escape(info.fileName())));
    QFileInfoList found;
    const QFileInfoList entries =
        QDir(info.absolutePath()).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (name.match(entry.fileName()).hasMatch())
            found << entry;
    return found;
}

// How a journalled swap ended: every step made; a step failed and everything was put back (the
// journal gone); or stopped with the journal standing, for the next opening to undo (the test
// hook stopped it as a kill would, or a step could not be put back).
enum class SwapEnd { Done, Undone, Stopped };

SwapEnd runSwap(const QString& journal, const std::vector<SwapStep>& steps) {
    QFile progress(journal);
    if (!progress.open(QIODevice::Append))
        return undoSteps(steps, 0) && QFile::remove(journal) ? SwapEnd::Undone : SwapEnd::Stopped;
    const SwapStepHook& hook = swapStepHook();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (hook && !hook(int(i), false))
            return SwapEnd::Stopped;
        const SwapStep& step = steps[i];
        const bool made = QFile::rename(step.from, step.to);
        if (made && hook && !hook(int(i), true))
            return SwapEnd::Stopped;
        if (!made || progress.write("+\n") != 2 || !progress.flush()) {
            progress.close();
            if (!undoSteps(steps, made ? i + 1 : i))
                return SwapEnd::Stopped;
            QFile::remove(journal);
            return SwapEnd::Undone;
        }
    }
    progress.close();
    QFile::remove(journal);
    return SwapEnd::Done;
}

// Extracts the archive beside the destination and swaps its files in; the destination changes only
// when all of it succeeded, and a swap interrupted half way is undone when the folder is next opened.
bool extractInto(const QString& archivePath, const QString& dest, bool clearFiles) {
    if (!RecoverInterruptedSwap(dest))
        return false;
    const auto staging = besideFolder(dest, QStringLiteral("extract"));
    const auto aside = besideFolder(dest, QStringLiteral("aside"));
    std::vector<SwapStep> steps;
    QString why;
    SwapEnd end = SwapEnd::Undone;
    if (staging && aside && archive::extractAll(archivePath, staging->path(), why) &&
        SwapPlanner(dest, aside->path()).plan(staging->path(), clearFiles, steps) &&
        writeJournal(journalPath(dest), steps))
        end = runSwap(journalPath(dest), steps);
    if (end == SwapEnd::Stopped)
        return false;
    // Both may hold trees many levels deep: they go level by level rather than path by path.
    for (const auto* dir : {staging.get(), aside.get()})
        if (dir)
            FolderWalk::removeTree(dir->path());
    return end == SwapEnd::Done;
}

}  // namespace

void setSwapStepHook(SwapStepHook hook) {
    swapStepHook() = std::move(hook);
}

bool RecoverInterruptedSwap(const QString& szFolder) {
    const QString folder = bareFolder(szFolder);
    if (folder.isEmpty())
        return true;
    const QString journal = journalPath(folder);
    if (QFileInfo::exists(journal)) {
        std::vector<SwapStep> steps;
        size_t made = 0;
        if (readJournal(journal, steps, made)) {
            if (made < steps.size() && stepMade(steps[made]))
                ++made;
            // A swap that made every step only lacks its clean-up: the folder is wholly restored.
            if (made < steps.size() && !undoSteps(steps, made))
                return false;  // the journal and the aside folder stay for the next attempt
        }
        // A journal that is no whole one was never acted on: it is written whole before any step.
        QFile::remove(journal);
    }
    bool clean = true;
    for (const QFileInfo& leftover : leftovers(folder)) {
        const bool gone = leftover.isDir() && !leftover.isSymLink() ? FolderWalk::removeTree(leftover.filePath())
                                                                    : QFile::remove(leftover.filePath());
        clean = gone && clean;
    }
    return clean;
}

namespace {

QString settingsIni() {
    return AppContext::current().writablePath(QStringLiteral("QjSystem.ini"));
}
QString readPathSetting(const QString& key) {
    return ReadIniPath(QStringLiteral("Path"), key, settingsIni());
}
void writePathSetting(const QString& key, const QString& value) {
    WriteIniPath(QStringLiteral("Path"), key, settingsIni(), value);
}

// The program's own folder, where an empty folder setting points.
QString ownFolder() {
    return AppContext::current().dataFolder();
}

bool isSameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(bareFolder(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(bareFolder(b)).canonicalFilePath();
}

}  // namespace

// ---- Volumes ------------------------------------------------------------------------------------

qint16 SplitFile(const QString& szFile, const QString& szFolder, qint16 nMode, qint32 lnSize, qint32* pnVolumes) {
    if (!FileExists(szFile))
        return -1;
    if (!FolderExists(szFolder))
        return -2;
    const qint64 length = QFileInfo(szFile).size();
    qint64 size = lnSize;
    if (nMode == 0 || nMode == 1) {
        size = CLng(double(length) / 2);
    } else if (nMode == 2) {
        if (lnSize == 0)
            return -3;
        if (length < lnSize)
            return -4;
    }
    const QString folder = AddBackslash(szFolder);
    const QString stem = volumeStem(szFile);

    QFile in(szFile);
    if (!in.open(QIODevice::ReadOnly))
        raiseAccessError(szFile);
    qint32 number = 0;
    auto openVolume = [&](QFile& out) {
        out.setFileName(folder + volumeName(stem, number));
        QFile::remove(out.fileName());
        if (!out.open(QIODevice::WriteOnly))
            raiseAccessError(out.fileName());
    };
    QFile out;
    openVolume(out);
    QByteArray block(kSplitBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), kSplitBlock);
        if (n < 0)
            raiseAccessError(szFile);
        if (n == 0)
            break;
        if (out.size() >= size) {
            out.close();
            ++number;
            openVolume(out);
        }
        if (out.write(block.constData(), n) != n)
            raiseAccessError(out.fileName());
    }
    if (!out.flush())
        raiseAccessError(out.fileName());
    if (pnVolumes)
        *pnVolumes = number + 1;
    return 0;
}

qint16 JoinFiles(const QString& szTarget, const QString& szFirstPart) {
    if (szTarget.endsWith(QLatin1Char('/')) || szTarget.endsWith(QLatin1Char('\\')))
        return -1;
    if (!FileExists(findPathIgnoringCase(szFirstPart)))
        return -2;
    QFile::remove(szTarget);
    const QString folder = QFileInfo(szFirstPart).path() + QLatin1Char('/');
    const QString stem = volumeStem(szFirstPart);
    QSaveFile out(szTarget);
    if (!out.open(QIODevice::WriteOnly))
        raiseAccessError(szTarget);
    QByteArray block(kSplitBlock, Qt::Uninitialized);
    for (qint32 n = 0;; ++n) {
        const QString volume = findPathIgnoringCase(folder + volumeName(stem, n));
        if (!FileExists(volume))
            break;
        QFile in(volume);
        if (!in.open(QIODevice::ReadOnly))
            raiseAccessError(volume);
        for (;;) {
            const qint64 got = in.read(block.data(), kSplitBlock);
            if (got < 0)
                raiseAccessError(volume);
            if (got == 0)
                break;
            if (out.write(block.constData(), got) != got)
                raiseAccessError(szTarget);
        }
    }
    if (!out.commit())
        raiseAccessError(szTarget);
    return 0;
}

// ---- Backup and restore -------------------------------------------------------------------------

bool BackupFolder(const QString& szSource, const QString& szDest, const QString& szBaseName, double dVolumeMB,
                  bool bSubDirs) {
    if (szSource.isEmpty())
        return true;
    const QString source = bareFolder(szSource);
    QString work;
    if (!repeatOnError([&] { work = prepareWorkFolder(); }))
        return false;
    QStringList entries;
    collectEntries(source, QString(), szBaseName, bSubDirs, entries);
    if (std::none_of(entries.cbegin(), entries.cend(), [](const QString& e) { return !e.endsWith(QLatin1Char('/')); }))
        return true;

    const QString archivePath = work + szBaseName + QStringLiteral(".zip");
    QString archiverText;
    if (!archive::writeZip(archivePath, source, entries, archiverText)) {
        MsgBox(QStringLiteral("バックアップに失敗しました。"), vbCritical);
        return false;
    }

    qint32 count = 1;
    const bool split = dVolumeMB > 0;
    if (!repeatOnError(
            [&] {
                qint16 result = -4;
                if (split)
                    result = SplitFile(archivePath, work, 2, CLng(dVolumeMB * 1000000.0), &count);
                if (result == -4) {
                    copyOrRaise(archivePath, work + volumeName(szBaseName, 0));
                    count = 1;
                }
            },
            &archiverText))
        return false;

    const QString dest = bareFolder(szDest);
    for (qint32 n = 1; n <= count; ++n) {
        const QString name = volumeName(szBaseName, n - 1);
        if (n >= 2 &&
            MsgBox(dest + QStringLiteral("に %1枚目のディスクをセットして[OK]をクリックして下さい。").arg(n),
                   vbOKCancel | vbInformation) != vbOK) {
            MsgBox(QStringLiteral("バックアップファイルは正しく作成されませんでした。"));
            return false;
        }
        const qint64 needed = QFileInfo(work + name).size();
        while (freeBytes(dest) < needed) {
            if (MsgBox(dest + QStringLiteral("ドライブの空き容量が足りません。") + kCrLf +
                           QStringLiteral("別のディスクを挿入して[OK]ボタンをクリックして下さい。"),
                       vbOKCancel | vbExclamation) != vbOK)
                return false;
        }
        // The volume goes first, so that a manifest never stands beside a volume of another set.
        if (!repeatOnError([&] { copyOrRaise(work + name, dest + QLatin1Char('/') + name); }, &archiverText))
            return false;
        if (n == 1 &&
            !repeatOnError([&] { writeManifest(dest + QLatin1Char('/') + szBaseName + QStringLiteral(".LST"), count); },
                           &archiverText))
            return false;
    }
    return true;
}

bool RestoreFolder(const QString& szSource, const QString& szDest, const QString& szBaseName) {
    const QString source = bareFolder(szSource);
    const QString notASet = QStringLiteral(" にはバックアップファイルは存在しないか、１枚目のディスクではありません！");
    const QString manifestPath = AddBackslash(szSource) + szBaseName + QStringLiteral(".LST");
    const QString manifest = findPathIgnoringCase(source + QLatin1Char('/') + szBaseName + QStringLiteral(".LST"));
    if (!FileExists(manifest)) {
        MsgBox(manifestPath + notASet, vbExclamation);
        return false;
    }
    const qint32 count = manifestVolumeCount(manifest);
    if (count < 1) {
        MsgBox(szSource + kCrLf + notASet, vbExclamation);
        return false;
    }

    const QString dest = bareFolder(szDest);
    bool madeDest = false;
    // A destination the restore had to make goes again when the restore fails.
    auto fail = [&](const QString& message) {
        if (!message.isEmpty())
            MsgBox(message, vbCritical);
        if (madeDest)
            QDir().rmdir(dest);
        return false;
    };
    if (!FolderExists(dest) && !repeatOnError([&] {
            if (!QDir().mkpath(dest))
                raiseAccessError(dest);
            madeDest = true;
        }))
        return fail(QString());
    QString work;
    if (!repeatOnError([&] { work = prepareWorkFolder(); }))
        return fail(QString());

    for (qint32 n = 1; n <= count; ++n) {
        if (n >= 2 &&
            MsgBox(szSource + QStringLiteral("に %1枚目のディスクをセットして[OK]をクリックして下さい。").arg(n),
                   vbOKCancel | vbInformation) != vbOK)
            return fail(QStringLiteral("復元に失敗しました。"));
        const QString name = volumeName(szBaseName, n - 1);
        if (!repeatOnError([&] { copyOrRaise(findPathIgnoringCase(source + QLatin1Char('/') + name), work + name); }))
            return fail(QString());
    }

    const QString joined = work + szBaseName + QStringLiteral(".arc");
    qint16 joinResult = 0;
    if (!repeatOnError([&] { joinResult = JoinFiles(joined, work + volumeName(szBaseName, 0)); }))
        return fail(QString());
    if (joinResult != 0)
        return fail(QStringLiteral("ﾌｧｲﾙの結合に失敗しました。"));
    if (!extractInto(joined, dest, true))
        return fail(QStringLiteral("復元に失敗しました。"));
    return true;
}

bool ExtractLzh(const QString& szArchive, const QString& szDest) {
    static const QRegularExpression allFiles(QStringLiteral("\\s+\\*\\.\\*\\s*$"));
    QString dest = szDest;
    dest.remove(allFiles);
    dest = bareFolder(dest.trimmed());
    if (dest.isEmpty() || !FileExists(szArchive))
        return false;
    if (!FolderExists(dest) && !QDir().mkpath(dest))
        return false;
    return extractInto(szArchive, dest, false);
}

// ---- What a run replaces ------------------------------------------------------------------------

BackupContents BackupFolderContents(const QString& szSource, const QString& szBaseName) {
    const QString source = bareFolder(szSource);
    if (szSource.isEmpty() || !FolderExists(source))
        return BackupContents::Nothing;
    if (holdsArchivedFile(source, true, szBaseName, false))
        return BackupContents::Files;
    return holdsArchivedFile(source, true, szBaseName, true) ? BackupContents::OnlyInSubFolders
                                                             : BackupContents::Nothing;
}

QDateTime BackupSetTime(const QString& szFolder, const QString& szBaseName) {
    const QString folder = bareFolder(szFolder) + QLatin1Char('/');
    for (const QString& name : {szBaseName + QStringLiteral(".LST"), volumeName(szBaseName, 0)}) {
        const QFileInfo file(findPathIgnoringCase(folder + name));
        if (file.isFile())
            return file.lastModified();
    }
    return QDateTime();
}

RestoreRemovals RestoreWouldRemove(const QString& szSource, const QString& szDest, const QString& szBaseName) {
    RestoreRemovals removals;
    const QString source = bareFolder(szSource) + QLatin1Char('/');
    const QString manifest = findPathIgnoringCase(source + szBaseName + QStringLiteral(".LST"));
    // Only a set of one volume can be read before the restore: further volumes may be on other disks.
    if (!FileExists(manifest) || manifestVolumeCount(manifest) != 1)
        return removals;
    QStringList names;
    QString why;
    if (!archive::listFiles(findPathIgnoringCase(source + volumeName(szBaseName, 0)), names, why))
        return removals;
    const QSet<QString> restored(names.cbegin(), names.cend());
    removals.known = true;
    for (const QFileInfo& file : filesDirectlyIn(bareFolder(szDest)))
        if (!restored.contains(file.fileName()))
            removals.files << file.fileName();
    return removals;
}

// ---- The dialog's steps -------------------------------------------------------------------------

BackupRestoreChoice loadBackupRestoreChoice(qint16 mode, const QString& szBrPath) {
    BackupRestoreChoice choice;
    choice.mode = mode;
    auto folderSetting = [](const QString& key) {
        const QString value = readPathSetting(key);
        return value.isEmpty() ? ownFolder() : value;
    };
    if (mode == kBackupKbn) {
        choice.source = szBrPath;
        choice.dest = folderSetting(QStringLiteral("BackupSaki"));
        choice.subDirs = Val(readPathSetting(QStringLiteral("SubDir"))) != 0;
        choice.clearDir = Val(readPathSetting(QStringLiteral("ClearDir"))) != 0;
    } else {
        choice.source = folderSetting(QStringLiteral("RestoreMoto"));
        choice.dest = szBrPath;
    }
    return choice;
}

void saveBackupRestoreChoice(const BackupRestoreChoice& choice) {
    if (choice.mode == kBackupKbn) {
        writePathSetting(QStringLiteral("BackupSaki"), choice.dest);
        writePathSetting(QStringLiteral("SubDir"), choice.subDirs ? QStringLiteral("1") : QStringLiteral("0"));
        writePathSetting(QStringLiteral("ClearDir"), choice.clearDir ? QStringLiteral("1") : QStringLiteral("0"));
        writePathSetting(QStringLiteral("BackupMoto"), choice.source);
    } else {
        writePathSetting(QStringLiteral("RestoreMoto"), choice.source);
        writePathSetting(QStringLiteral("RestoreSaki"), choice.dest);
    }
}

BackupRestoreOutcome runBackupRestore(const BackupRestoreChoice& choice) {
    const bool backup = choice.mode == kBackupKbn;
    const QString sourceName = backup ? QStringLiteral("バックアップ元") : QStringLiteral("復元元");
    const QString destName = backup ? QStringLiteral("バックアップ先") : QStringLiteral("復元先");
    const QString missing = QStringLiteral("が未入力です。設定してください。");
    const QString wrong = QStringLiteral("に誤りがあります。設定してください。");
    const QString gone = QStringLiteral("のフォルダが存在しません。設定してください。");
    // A path that names nothing is said to be missing; one that names a file is wrong.
    const auto fault = [&](const QString& path) { return QFileInfo::exists(path) ? wrong : gone; };
    auto refuse = [&](const QString& boxName, const QString& text, const QString& why) {
        MsgBox(boxName + kCrLf + text + kCrLf + why + kCrLf + QStringLiteral("『参照』ボタンを使うと設定が簡単です。"),
               vbExclamation);
        return BackupRestoreOutcome::CheckFailed;
    };
    if (choice.source.isEmpty())
        return refuse(sourceName, choice.source, missing);
    if (!FolderExists(choice.source))
        return refuse(sourceName, choice.source, fault(choice.source));
    if (choice.dest.isEmpty())
        return refuse(destName, choice.dest, missing);
    if (!FolderExists(choice.dest))
        return refuse(destName, choice.dest, fault(choice.dest));
    // A backup that would archive nothing is no backup: said before any question, so that nothing
    // is offered for replacing and nothing is emptied or written.
    if (backup) {
        const BackupContents contents = BackupFolderContents(choice.source, kBackupBaseName);
        if (contents == BackupContents::OnlyInSubFolders && !choice.subDirs)
            return refuse(sourceName, choice.source,
                          QStringList{QStringLiteral("の直下にはバックアップするファイルがありません。"),
                                      QStringLiteral("ファイルはサブフォルダにあります。"),
                                      QStringLiteral("サブフォルダもバックアップする場合は、"),
                                      QStringLiteral("『ｻﾌﾞﾌｫﾙﾀﾞもﾊﾞｯｸｱｯﾌﾟ対象とする』に"),
                                      QStringLiteral("チェックを付けてください。"),
                                      QStringLiteral("ほかのフォルダをバックアップする場合は、"),
                                      QStringLiteral("設定しなおしてください。")}
                              .join(kCrLf));
        if (contents == BackupContents::Nothing)
            return refuse(sourceName, choice.source,
                          (choice.subDirs ? QStringLiteral("にはサブフォルダを含めてバックアップするファイルがありません。")
                                          : QStringLiteral("にはバックアップするファイルがありません。")) +
                              kCrLf + QStringLiteral("設定してください。"));
    }

    QString question;
    QStringList notes;
    if (backup) {
        question = QStringLiteral("バックアップを実行します。") + kCrLf;
        if (choice.subDirs)
            notes << QStringLiteral("※サブフォルダもバックアップ対象となります。");
        if (choice.clearDir)
            notes << QStringLiteral("※バックアップ保存先を全て削除してバックアップします。");
        const QDateTime earlier = BackupSetTime(choice.dest, kBackupBaseName);
        if (earlier.isValid())
            notes << QStringLiteral("※バックアップ保存先にあるバックアップ（%1 作成）は置き換えられます。")
                         .arg(earlier.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    } else {
        question = QStringLiteral("復元を実行します。") + kCrLf;
        const RestoreRemovals removals = RestoreWouldRemove(choice.source, choice.dest, kBackupBaseName);
        if (!removals.known) {
            notes << QStringLiteral("※復元先フォルダのファイルはバックアップの内容に置き換わり、") +
                         QStringLiteral("バックアップに含まれないファイルは削除されます。");
        } else {
            notes << QStringLiteral("※復元先フォルダのファイルはバックアップの内容に置き換わります。");
            if (!removals.files.isEmpty()) {
                notes << QStringLiteral("※バックアップに含まれない次のファイルは削除されます。");
                for (const QString& name : removals.files.mid(0, kListedRemovals))
                    notes << QStringLiteral("　　") + name;
                if (removals.files.size() > kListedRemovals)
                    notes << QStringLiteral("　　ほか %1 件").arg(removals.files.size() - kListedRemovals);
            }
        }
    }
    if (!notes.isEmpty())
        question += kCrLf + notes.join(kCrLf) + kCrLf + kCrLf;
    question += QStringLiteral("よろしいですか？");
    if (MsgBox(question, vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return BackupRestoreOutcome::NotCompleted;

    if (!(backup ? RunBackup(choice) : RunRestore(choice)))
        return BackupRestoreOutcome::NotCompleted;
    MsgBox(backup ? QStringLiteral("バックアップが完了しました。") : QStringLiteral("復元が完了しました。"), vbInformation);
    return BackupRestoreOutcome::Completed;
}

bool RunBackup(const BackupRestoreChoice& choice) {
    try {
        if (choice.clearDir) {
            // Emptying the source or the program's own folder would lose what is to be kept.
            const AppContext& context = AppContext::current();
            if (isSameFolder(choice.dest, choice.source) || isSameFolder(choice.dest, context.programFolder()) ||
                isSameFolder(choice.dest, context.dataFolder())) {
                MsgBox(choice.dest + kCrLf +
                           QStringLiteral("はバックアップ元またはプログラムのフォルダのため、中身を削除できません。") + kCrLf +
                           QStringLiteral("バックアップ保存先を指定し直してください。"),
                       vbExclamation);
                return false;
            }
            const MsgResult answer = MsgBox(
                choice.dest + kCrLf + QStringLiteral("の中身を削除します。よろしいですか？") + kCrLf +
                    QStringLiteral("『はい』を押すと削除を実行してバックアップを行います。") + kCrLf +
                    QStringLiteral("『いいえ』を押すと削除を実行せずにバックアップを行います。") + kCrLf +
                    QStringLiteral("『キャンセル』を押すと処理を中断します。"),
                vbYesNoCancel | vbQuestion | vbDefaultButton3);
            if (answer == vbCancel) {
                MsgBox(QStringLiteral("処理を中断しました。"), vbInformation);
                return false;
            }
            if (answer == vbYes)
                KillFile(AddBackslash(choice.dest) + QStringLiteral("*.*"));
        }
        return BackupFolder(choice.source, choice.dest, kBackupBaseName, 0, choice.subDirs);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

bool RunRestore(const BackupRestoreChoice& choice) {
    try {
        return RestoreFolder(choice.source, choice.dest, kBackupBaseName);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

}  // namespace pel
