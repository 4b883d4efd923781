#include "core/platform/archive/Archive.h"

#include "core/platform/archive/FolderWalk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pel::archive {

namespace {

constexpr qint64 kBlockSize = 64 * 1024;

// The archive library converts entry names between the archive's code page and the C library's
// locale, which may well be "C" (ASCII only). For the length of one archive operation this thread
// works in UTF-8, so that every name reaches us whole whatever the process's locale.
class Utf8Locale {
public:
    Utf8Locale() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr))) {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~Utf8Locale() {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};

struct ReaderDeleter {
    void operator()(struct archive* a) const { archive_read_free(a); }
};
struct WriterDeleter {
    void operator()(struct archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

QString libraryError(struct archive* a) {
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("archive error %1").arg(archive_errno(a));
}

la_ssize_t writeToSaveFile(struct archive* a, void* data, const void* buffer, size_t length) {
    auto* file = static_cast<QSaveFile*>(data);
    if (file->write(static_cast<const char*>(buffer), qint64(length)) != qint64(length)) {
        archive_set_error(a, EIO, "%s", file->errorString().toUtf8().constData());
        return -1;
    }
    return la_ssize_t(length);
}

// Adds one entry of the root folder to the archive being written.
bool addEntry(struct archive* zip, const QString& rootFolder, const QString& name, QString& message) {
    const bool isFolder = name.endsWith(QLatin1Char('/'));
    const QString path = rootFolder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    const QDateTime modified = info.lastModified();
    if (modified.isValid())
        archive_entry_set_mtime(entry.get(), modified.toSecsSinceEpoch(), 0);

    if (isFolder) {
        if (!info.isDir()) {
            message = QStringLiteral("フォルダがありません: %1").arg(path);
            return false;
        }
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        archive_entry_set_perm(entry.get(), 0755);
        if (archive_write_header(zip, entry.get()) != ARCHIVE_OK) {
            message = libraryError(zip);
            return false;
        }
        return true;
    }

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("%1: %2").arg(path, in.errorString());
        return false;
    }
    const qint64 size = in.size();
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), size);
    if (archive_write_header(zip, entry.get()) != ARCHIVE_OK) {
        message = libraryError(zip);
        return false;
    }
    QByteArray buffer(kBlockSize, Qt::Uninitialized);
    qint64 left = size;
    while (left > 0) {
        const qint64 n = in.read(buffer.data(), std::min(left, kBlockSize));
        if (n <= 0) {
            // The header promised `size` bytes; a file cut short while it was read cannot keep it.
            message = QStringLiteral("%1: %2").arg(path, n < 0 ? in.errorString() : QStringLiteral("読込中に短くなりました"));
            return false;
        }
        if (archive_write_data(zip, buffer.constData(), size_t(n)) != la_ssize_t(n)) {
            message = libraryError(zip);
            return false;
        }
        left -= n;
    }
    if (archive_write_finish_entry(zip) != ARCHIVE_OK) {
        message = libraryError(zip);
        return false;
    }
    return true;
}

// An entry's name below the extraction folder, its parts joined by "/"; nothing when the name is
// absolute or climbs out of the folder. "." parts and doubled separators are dropped. One pass over
// the name: a name is as long as its tree is deep.
std::optional<QString> safeName(QString name) {
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return std::nullopt;
    // Most names have nothing to drop: no dot that could make a "." or ".." part, no doubled
    // separator.
    if (!name.contains(QLatin1Char('.')) && !name.contains(QLatin1String("//"))) {
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        return name;
    }
    QString joined;
    joined.reserve(name.size());
    for (const QStringView part : QStringView(name).split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            return std::nullopt;
        if (part == u".")
            continue;
        if (!joined.isEmpty())
            joined += QLatin1Char('/');
        joined += part;
    }
    return joined;
}

// Moves the walk to the folder of the relative path, making each missing level.
bool moveTo(FolderWalk& walk, QStringView relative, QString& message) {
    if (walk.goTo(relative, true))
        return true;
    message = QStringLiteral("フォルダを作れません: %1").arg(walk.path());
    return false;
}

// What an extraction has written so far, against its limits.
class Budget {
public:
    explicit Budget(const Limits& limits) : m_limits(limits) {}

    // Whether the entry may grow to `size` bytes (from `had`); when it may, the growth counts.
    bool allow(const QString& name, qint64 had, qint64 size, QString& message) {
        if (size > m_limits.entryBytes) {
            message = QStringLiteral("展開すると大きすぎるファイルです（上限 %1 バイト）: %2")
                          .arg(m_limits.entryBytes)
                          .arg(name);
            return false;
        }
        if (size > had && m_written + (size - had) > m_limits.archiveBytes) {
            message = QStringLiteral("展開すると全体が大きすぎます（上限 %1 バイト）: %2")
                          .arg(m_limits.archiveBytes)
                          .arg(name);
            return false;
        }
        m_written += std::max<qint64>(size - had, 0);
        return true;
    }

private:
    Limits m_limits;
    qint64 m_written = 0;
};

// Writes the entry's data as the file `fileName` of the folder the walk stands in.
bool extractFile(struct archive* a, archive_entry* entry, const QString& name, const FolderWalk& folder,
                 const QString& fileName, Budget& budget, QString& message) {
    const QString path = folder.pathOf(fileName);
    // Never through a link, never into a folder, a pipe or a device.
    const int fd = ::openat(folder.fd(), FolderWalk::encoded(fileName).constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        message = QStringLiteral("ファイルを書けません: %1").arg(path);
        return false;
    }
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        message = QStringLiteral("%1: %2").arg(path, out.errorString());
        return false;
    }
    qint64 length = 0;
    for (;;) {
        const void* buffer = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(a, &buffer, &size, &offset);
        if (r == ARCHIVE_EOF)
            break;
        // A warning here is a bad checksum: the data is not what was archived.
        if (r != ARCHIVE_OK) {
            message = libraryError(a);
            return false;
        }
        // Counted before it is written: the file never grows past its limit.
        const qint64 end = std::max(length, qint64(offset) + qint64(size));
        if (!budget.allow(name, length, end, message))
            return false;
        length = end;
        if ((out.pos() != offset && !out.seek(offset)) ||
            out.write(static_cast<const char*>(buffer), qint64(size)) != qint64(size)) {
            message = QStringLiteral("%1: %2").arg(path, out.errorString());
            return false;
        }
    }
    if (!out.flush()) {
        message = QStringLiteral("%1: %2").arg(path, out.errorString());
        return false;
    }
    if (archive_entry_mtime_is_set(entry))
        out.setFileTime(QDateTime::fromSecsSinceEpoch(archive_entry_mtime(entry)), QFileDevice::FileModificationTime);
    return true;
}

}  // namespace

namespace {

// Writes a ZIP archive at archivePath beside its place, with the entries addEntries adds, and puts
// it there once complete.
bool writeZipWith(const QString& archivePath, QString& message,
                  const std::function<bool(struct archive*, QString&)>& addEntries) {
    message.clear();
    const Utf8Locale utf8;
    QSaveFile file(archivePath);
    if (!file.open(QIODevice::WriteOnly)) {
        message = QStringLiteral("%1: %2").arg(archivePath, file.errorString());
        return false;
    }
    std::unique_ptr<struct archive, WriterDeleter> zip(archive_write_new());
    archive_write_set_format_zip(zip.get());
    archive_write_set_options(zip.get(), "hdrcharset=UTF-8");
    // No padding after the end of the archive: ZIP readers look for its directory at the very end.
    archive_write_set_bytes_in_last_block(zip.get(), 1);
    if (archive_write_open2(zip.get(), &file, nullptr, writeToSaveFile, nullptr, nullptr) != ARCHIVE_OK) {
        message = libraryError(zip.get());
        file.cancelWriting();
        return false;
    }
    if (!addEntries(zip.get(), message)) {
        file.cancelWriting();
        return false;
    }
    if (archive_write_close(zip.get()) != ARCHIVE_OK) {
        message = libraryError(zip.get());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        message = QStringLiteral("%1: %2").arg(archivePath, file.errorString());
        return false;
    }
    return true;
}

// Adds one file of the given contents to the archive being written.
bool addDataEntry(struct archive* zip, const QString& name, const QByteArray& data, const QDateTime& modified,
                  QString& message) {
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_mtime(entry.get(), modified.toSecsSinceEpoch(), 0);
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), data.size());
    if (archive_write_header(zip, entry.get()) != ARCHIVE_OK ||
        (!data.isEmpty() && archive_write_data(zip, data.constData(), size_t(data.size())) != la_ssize_t(data.size())) ||
        archive_write_finish_entry(zip) != ARCHIVE_OK) {
        message = libraryError(zip);
        return false;
    }
    return true;
}

}  // namespace

bool writeZip(const QString& archivePath, const QString& rootFolder, const QStringList& entries, QString& message) {
    return writeZipWith(archivePath, message, [&](struct archive* zip, QString& why) {
        return std::all_of(entries.cbegin(), entries.cend(),
                           [&](const QString& name) { return addEntry(zip, rootFolder, name, why); });
    });
}

bool writeZipData(const QString& archivePath, const QList<std::pair<QString, QByteArray>>& files, QString& message) {
    const QDateTime now = QDateTime::currentDateTime();
    return writeZipWith(archivePath, message, [&](struct archive* zip, QString& why) {
        return std::all_of(files.cbegin(), files.cend(), [&](const std::pair<QString, QByteArray>& file) {
            return addDataEntry(zip, file.first, file.second, now, why);
        });
    });
}

namespace {

using Reader = std::unique_ptr<struct archive, ReaderDeleter>;

// A reader of the archive, ZIP or LZH; null, with the reason, when it cannot be opened.
Reader openReader(const QString& archivePath, QString& message) {
    Reader reader(archive_read_new());
    struct archive* a = reader.get();
    archive_read_support_format_zip(a);
    archive_read_support_format_lha(a);
    // Names without a UTF-8 flag were written by Windows' archivers, in CP932.
    archive_read_set_options(a, "hdrcharset=CP932");
    if (archive_read_open_filename(a, QFile::encodeName(archivePath).constData(), size_t(kBlockSize)) != ARCHIVE_OK) {
        message = libraryError(a);
        return nullptr;
    }
    return reader;
}

// The entry's place below the extraction folder, and whether it is a folder; nothing, with the
// reason, for an entry no extraction writes: an unreadable or unsafe name, a link or a special file.
struct EntryPlace {
    QString name;      // as the archive has it
    QString relative;  // its place, "" for the folder itself
    bool folder = false;
};
std::optional<EntryPlace> placeOf(archive_entry* entry, QString& message) {
    const char* utf8Name = archive_entry_pathname_utf8(entry);
    if (!utf8Name) {
        message = QStringLiteral("名前を読めない項目があります");
        return std::nullopt;
    }
    const QString name = QString::fromUtf8(utf8Name);
    const std::optional<QString> relative = safeName(name);
    if (!relative) {
        message = QStringLiteral("展開先の外を指す名前です: %1").arg(name);
        return std::nullopt;
    }
    const auto type = archive_entry_filetype(entry);
    if (archive_entry_hardlink(entry) || (type != AE_IFREG && type != AE_IFDIR)) {
        message = QStringLiteral("リンクまたは特殊ファイルです: %1").arg(name);
        return std::nullopt;
    }
    if (type != AE_IFDIR && relative->isEmpty()) {
        message = QStringLiteral("名前のないファイルがあります");
        return std::nullopt;
    }
    return EntryPlace{name, *relative, type == AE_IFDIR};
}

// Reads the archive's entries in order, each with its place, and hands them to `visit`, which
// answers whether to go on (False after setting the message). False, with the reason, when the
// archive cannot be read, an entry is refused, or `visit` stops.
bool walkEntries(const QString& archivePath, QString& message,
                 const std::function<bool(struct archive*, archive_entry*, const EntryPlace&)>& visit) {
    const Utf8Locale utf8;
    const Reader reader = openReader(archivePath, message);
    if (!reader)
        return false;
    struct archive* a = reader.get();
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a, &entry);
        if (r == ARCHIVE_EOF)
            return true;
        if (r != ARCHIVE_OK) {
            message = libraryError(a);
            return false;
        }
        const std::optional<EntryPlace> place = placeOf(entry, message);
        if (!place || !visit(a, entry, *place))
            return false;
    }
}

}  // namespace

bool extractAll(const QString& archivePath, const QString& folder, QString& message, const Limits& limits) {
    message.clear();
    Budget budget(limits);
    FolderWalk walk;
    if (!walk.open(QDir::cleanPath(folder))) {
        message = QStringLiteral("フォルダを開けません: %1").arg(folder);
        return false;
    }
    return walkEntries(archivePath, message, [&](struct archive* a, archive_entry* entry, const EntryPlace& place) {
        if (place.folder)
            return moveTo(walk, place.relative, message);
        const qsizetype slash = place.relative.lastIndexOf(QLatin1Char('/'));
        return moveTo(walk, QStringView(place.relative).left(std::max<qsizetype>(slash, 0)), message) &&
               extractFile(a, entry, place.name, walk, place.relative.mid(slash + 1), budget, message);
    });
}

bool listFiles(const QString& archivePath, QStringList& names, QString& message) {
    message.clear();
    names.clear();
    return walkEntries(archivePath, message, [&](struct archive*, archive_entry*, const EntryPlace& place) {
        if (!place.folder)
            names << place.relative;
        return true;
    });
}

}  // namespace pel::archive
