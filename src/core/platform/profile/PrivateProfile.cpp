#include "core/platform/profile/PrivateProfile.h"

#include "core/platform/text/Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <vector>

namespace pel::profile {

namespace {

// Only spaces and tabs count as blanks around names and values: a full-width space is part of
// a Japanese value.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin).toString();
}

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& s) {
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

QString unquote(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

struct Line {
    enum class Kind { Blank, Comment, Header, Entry, Bare };
    Kind kind = Kind::Blank;
    QString text;   // the line as it stands in the file, without its line end
    QString name;   // Header: the section name; Entry: the key; both trimmed
    QString value;  // Entry: the value, trimmed, quotes kept

    static Line parse(QString text) {
        Line line;
        const QString t = trimBlanks(text);
        line.text = std::move(text);
        if (t.isEmpty()) {
            line.kind = Kind::Blank;
        } else if (t.front() == QLatin1Char(';')) {
            line.kind = Kind::Comment;
        } else if (t.front() == QLatin1Char('[')) {
            line.kind = Kind::Header;
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            line.name = trimBlanks(QStringView(t).sliced(1, (close < 0 ? t.size() : close) - 1));
        } else {
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            if (eq < 0) {
                line.kind = Kind::Bare;
                line.name = t;
            } else {
                line.kind = Kind::Entry;
                line.name = trimBlanks(QStringView(t).first(eq));
                line.value = trimBlanks(QStringView(t).sliced(eq + 1));
            }
        }
        return line;
    }
};

// A whole INI file in memory: every routine loads it, looks up or edits lines, and saves it.
class Document {
public:
    enum class LoadResult { Loaded, Missing, Unreadable };

    LoadResult load(const QString& path) {
        m_lines.clear();
        m_loadedPath.clear();
        m_loadedBytes.clear();
        QFile file(path);
        if (!file.exists())
            return LoadResult::Missing;
        if (!file.open(QIODevice::ReadOnly))
            return LoadResult::Unreadable;
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return LoadResult::Unreadable;
        const QString text = cp932::decode(bytes);
        m_loadedPath = path;
        m_loadedBytes = std::move(bytes);
        // CR LF, LF and a lone CR each end a line; a line break at the very end adds no line.
        qsizetype start = 0;
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = text[i];
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                continue;
            m_lines.push_back(Line::parse(text.sliced(start, i - start)));
            if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        if (start < size)
            m_lines.push_back(Line::parse(text.sliced(start)));
        return LoadResult::Loaded;
    }

    bool save(const QString& path) const {
        if (!mayReplace(path))
            return false;
        QString text;
        for (const Line& line : m_lines) {
            text += line.text;
            text += QStringLiteral("\r\n");
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray bytes = cp932::encode(text);
        // A file that already holds these bytes is left as it is: rewriting it would only sync
        // the disk for nothing.
        if (path == m_loadedPath && bytes == m_loadedBytes)
            return true;
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }

    // The index of the header of the first section of the name, -1 when there is none.
    qsizetype findSection(const QString& name) const {
        for (qsizetype i = 0; i < size(); ++i)
            if (m_lines[i].kind == Line::Kind::Header && sameName(m_lines[i].name, name))
                return i;
        return -1;
    }

    // One past the section's last line (the next header or the end of the file).
    qsizetype sectionEnd(qsizetype header) const {
        qsizetype i = header + 1;
        while (i < size() && m_lines[i].kind != Line::Kind::Header)
            ++i;
        return i;
    }

    // One past the section's last line that is not blank: where new lines of the section go,
    // so that blank lines separating it from the next section stay after it.
    qsizetype contentEnd(qsizetype header) const {
        qsizetype end = sectionEnd(header);
        while (end > header + 1 && m_lines[end - 1].kind == Line::Kind::Blank)
            --end;
        return end;
    }

    qsizetype findKey(qsizetype header, const QString& key) const {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (m_lines[i].kind == Line::Kind::Entry && sameName(m_lines[i].name, key))
                return i;
        return -1;
    }

    // Adds "[name]" and its lines at the end, a blank line apart from what precedes it.
    void appendSection(const QString& name, const std::vector<Line>& lines) {
        if (!m_lines.empty() && m_lines.back().kind != Line::Kind::Blank)
            m_lines.push_back(Line::parse(QString()));
        m_lines.push_back(Line::parse(QLatin1Char('[') + name + QLatin1Char(']')));
        m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    }

    qsizetype size() const { return qsizetype(m_lines.size()); }
    const Line& at(qsizetype i) const { return m_lines[size_t(i)]; }
    std::vector<Line>& lines() { return m_lines; }

private:
    // An existing file marked read-only (no write bit for anyone) is refused even where the
    // process could override the mark, as the program's users expect from it. WriteUser is left
    // out on purpose: it tells what this process may do, not how the file is marked.
    static bool mayReplace(const QString& path) {
        const QFileInfo info(path);
        if (!info.exists())
            return true;
        constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        return info.isFile() && info.isWritable() && (info.permissions() & anyWrite);
    }

    std::vector<Line> m_lines;
    // The file as load read it.
    QString m_loadedPath;
    QByteArray m_loadedBytes;
};

bool validSectionName(const QString& section) {
    const QString name = trimBlanks(section);
    return !name.isEmpty() && !name.contains(QLatin1Char(']')) && !hasLineBreak(name);
}

// A key must read back as the same key: not empty, no "=", and not taken for a comment or a header.
bool validKey(const QString& key) {
    const QString name = trimBlanks(key);
    return !name.isEmpty() && !name.contains(QLatin1Char('=')) && !hasLineBreak(name) &&
           name.front() != QLatin1Char(';') && name.front() != QLatin1Char('[');
}

Line entryLine(const QString& key, const QString& value) {
    return Line::parse(trimBlanks(key) + QLatin1Char('=') + value);
}

// The key's value as readString answers it; none when the section or the key is missing.
std::optional<QString> entryValue(const Document& doc, const QString& section, const QString& key) {
    const qsizetype header = doc.findSection(trimBlanks(section));
    if (header < 0)
        return std::nullopt;
    const qsizetype line = doc.findKey(header, trimBlanks(key));
    if (line < 0)
        return std::nullopt;
    return unquote(doc.at(line).value);
}

}  // namespace

QString readString(const QString& file, const QString& section, const QString& key, const QString& defaultValue) {
    Document doc;
    if (doc.load(file) != Document::LoadResult::Loaded)
        return defaultValue;
    return entryValue(doc, section, key).value_or(defaultValue);
}

namespace {

// Sets the key in the loaded file: in place, or at the end of its section, or in a new section at
// the end of the file. The names are valid.
void setEntry(Document& doc, const QString& section, const QString& key, const QString& value) {
    const QString name = trimBlanks(section);
    const qsizetype header = doc.findSection(name);
    if (header < 0) {
        doc.appendSection(name, {entryLine(key, value)});
    } else if (const qsizetype line = doc.findKey(header, trimBlanks(key)); line >= 0) {
        // The key keeps the spelling it has in the file.
        doc.lines()[size_t(line)] = entryLine(doc.at(line).name, value);
    } else {
        doc.lines().insert(doc.lines().begin() + doc.contentEnd(header), entryLine(key, value));
    }
}

// Removes every line of the key from the first section of the name; true when one was there.
bool removeEntry(Document& doc, const QString& section, const QString& key) {
    const qsizetype header = doc.findSection(trimBlanks(section));
    if (header < 0)
        return false;
    const QString name = trimBlanks(key);
    std::vector<Line>& lines = doc.lines();
    const auto first = lines.begin() + header + 1;
    const auto last = lines.begin() + doc.sectionEnd(header);
    const auto kept = std::remove_if(
        first, last, [&](const Line& line) { return line.kind == Line::Kind::Entry && sameName(line.name, name); });
    if (kept == last)
        return false;
    lines.erase(kept, last);
    return true;
}

// The key beside a key that holds the text whole.
QString wholeKey(const QString& key) {
    return trimBlanks(key) + QStringLiteral("Utf8");
}

// The text as CP932 gives it back: "?" for each letter the code page lacks.
QString asCp932Keeps(const QString& text) {
    return cp932::decode(cp932::encode(text));
}

// Writes the key, and with `whole` the text kept whole beside it (writeWholeString).
bool writeKey(const QString& file, const QString& section, const QString& key, const QString& value, bool whole) {
    if (!validSectionName(section) || !validKey(key) || hasLineBreak(value))
        return false;
    Document doc;
    if (doc.load(file) == Document::LoadResult::Unreadable)
        return false;
    setEntry(doc, section, key, value);
    if (whole && asCp932Keeps(value) == value)
        removeEntry(doc, section, wholeKey(key));
    else if (whole)
        setEntry(doc, section, wholeKey(key),
                 QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("/\\:"))));
    return doc.save(file);
}

}  // namespace

bool writeString(const QString& file, const QString& section, const QString& key, const QString& value) {
    return writeKey(file, section, key, value, false);
}

QString readWholeString(const QString& file, const QString& section, const QString& key,
                        const QString& defaultValue) {
    Document doc;
    if (doc.load(file) != Document::LoadResult::Loaded)
        return defaultValue;
    const std::optional<QString> value = entryValue(doc, section, key);
    if (!value)
        return defaultValue;
    if (const std::optional<QString> beside = entryValue(doc, section, wholeKey(key))) {
        const QString whole = QString::fromUtf8(QByteArray::fromPercentEncoding(beside->toLatin1()));
        // The key as it reads when it was written with the whole text.
        if (unquote(trimBlanks(asCp932Keeps(whole))) == *value)
            return whole;
    }
    return *value;
}

bool writeWholeString(const QString& file, const QString& section, const QString& key, const QString& value) {
    return writeKey(file, section, key, value, true);
}

bool deleteKey(const QString& file, const QString& section, const QString& key) {
    Document doc;
    switch (doc.load(file)) {
    case Document::LoadResult::Missing: return true;
    case Document::LoadResult::Unreadable: return false;
    case Document::LoadResult::Loaded: break;
    }
    return !removeEntry(doc, section, key) || doc.save(file);
}

bool deleteSection(const QString& file, const QString& section) {
    Document doc;
    switch (doc.load(file)) {
    case Document::LoadResult::Missing: return true;
    case Document::LoadResult::Unreadable: return false;
    case Document::LoadResult::Loaded: break;
    }
    const QString name = trimBlanks(section);
    std::vector<Line> kept;
    kept.reserve(size_t(doc.size()));
    bool dropping = false;
    bool dropped = false;
    for (const Line& line : doc.lines()) {
        if (line.kind == Line::Kind::Header) {
            dropping = sameName(line.name, name);
            dropped = dropped || dropping;
        }
        if (!dropping)
            kept.push_back(line);
    }
    if (!dropped)
        return true;
    doc.lines() = std::move(kept);
    return doc.save(file);
}

namespace {

QStringList sectionLines(const Document& doc, const QString& section) {
    const qsizetype header = doc.findSection(trimBlanks(section));
    if (header < 0)
        return {};
    QStringList out;
    const qsizetype end = doc.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = doc.at(i);
        if (line.kind == Line::Kind::Entry)
            out << line.name + QLatin1Char('=') + line.value;
        else if (line.kind == Line::Kind::Bare)
            out << line.name;
    }
    return out;
}

}  // namespace

QStringList readSection(const QString& file, const QString& section) {
    Document doc;
    if (doc.load(file) != Document::LoadResult::Loaded)
        return {};
    return sectionLines(doc, section);
}

QList<QStringList> readSections(const QString& file, const QStringList& sections) {
    QList<QStringList> out;
    out.reserve(sections.size());
    Document doc;
    const bool loaded = doc.load(file) == Document::LoadResult::Loaded;
    for (const QString& section : sections)
        out << (loaded ? sectionLines(doc, section) : QStringList());
    return out;
}

bool writeSection(const QString& file, const QString& section, const QStringList& lines) {
    if (!validSectionName(section))
        return false;
    std::vector<Line> content;
    content.reserve(size_t(lines.size()));
    for (const QString& text : lines) {
        if (hasLineBreak(text))
            return false;
        Line line = Line::parse(text);
        if (line.kind == Line::Kind::Header)
            return false;
        if (line.kind != Line::Kind::Blank)
            content.push_back(std::move(line));
    }
    Document doc;
    if (doc.load(file) == Document::LoadResult::Unreadable)
        return false;
    const QString name = trimBlanks(section);
    const qsizetype header = doc.findSection(name);
    if (header < 0) {
        doc.appendSection(name, content);
    } else {
        std::vector<Line>& all = doc.lines();
        const auto begin = all.begin() + header + 1;
        const auto at = all.erase(begin, all.begin() + doc.contentEnd(header));
        all.insert(at, content.begin(), content.end());
    }
    return doc.save(file);
}

QStringList sectionNames(const QString& file) {
    Document doc;
    if (doc.load(file) != Document::LoadResult::Loaded)
        return {};
    QStringList names;
    QSet<QString> seen;
    for (const Line& line : doc.lines()) {
        if (line.kind != Line::Kind::Header)
            continue;
        const QString folded = line.name.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        names << line.name;
    }
    return names;
}

}  // namespace pel::profile
