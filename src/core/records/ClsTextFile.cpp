/*
 * Turns lines of a text file into fields and hands them to TextToColValueSub for conversion. Two
 * parsers share one input, takeLine: nextListItem picks off one item and leaves what follows its
 * comma in m_restOfLine, while splitTextLine cuts a whole line at once. Since takeLine serves that
 * remainder before it asks the reader, FileReadEx or FileReadGetLine called after FileRead may
 * start in the middle of a line. Both open members go through CloseText, so reading and writing
 * never overlap on one object.
 */
#include "core/records/ClsTextFile.h"

#include "core/platform/VbError.h"
#include "core/records/MduClsTSub.h"
#include "core/records/TableRecord.h"

#include <QFile>

namespace pel {

namespace {

// While a line is split, the characters that must not split it or be dropped stand in for
// themselves as these placeholders.
const QString kQuoteInQuotes = QStringLiteral("()@@@@@()");
const QString kSeparatorInQuotes = QStringLiteral("??@@@@@??");
const QString kRightQuote = QStringLiteral("$$@@@@@$$");
const QString kLeftQuote = QStringLiteral("##@@@@@##");
const QString kWideComma = QStringLiteral("!!@@@@@!!");
constexpr QChar kRightQuoteChar(0x201D);  // ”
constexpr QChar kLeftQuoteChar(0x201C);   // “
constexpr QChar kWideCommaChar(0xFF0C);   // ，
constexpr QChar kWideQuoteChar(0xFF02);   // ＂

[[noreturn]] void raiseEndOfFile() {
    throw VbError(vberr::InputPastEndOfFile, QStringLiteral("ファイルにこれ以上データがありません。"));
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}  // namespace

// Works in two passes: first the characters that must survive are swapped for placeholders, then
// the line is stripped of quotes and split, and the placeholders are turned back. With a comma,
// `"a,b",c` becomes the fields a,b and c.
QStringList splitTextLine(const QString& original, QChar separator, bool widthBlind) {
    QString line = original;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size();) {
        const QChar c = line.at(i);
        const QString* placeholder = nullptr;
        if (c == QLatin1Char('"')) {
            const bool last = i == line.size() - 1;
            // A quote closes the field only before a separator or at the line's end, so in
            // `"5"x",1` the middle quote is text and the first field reads 5"x. Testing `last`
            // first keeps at(i + 1) inside the line.
            if (inQuotes && !last && line.at(i + 1) != separator)
                placeholder = &kQuoteInQuotes;
            else
                inQuotes = !inQuotes;
        } else if (c == separator) {
            if (inQuotes)
                placeholder = &kSeparatorInQuotes;
        } else if (c == kRightQuoteChar) {
            placeholder = &kRightQuote;
        } else if (c == kLeftQuoteChar) {
            placeholder = &kLeftQuote;
        } else if (c == kWideCommaChar) {
            placeholder = &kWideComma;
        }
        if (placeholder) {
            line.replace(i, 1, *placeholder);
            // Jumps over the inserted text; `i` must land on the character after the one replaced.
            i += placeholder->size();
        } else {
            ++i;
        }
    }
    line.remove(QLatin1Char('"'));
    if (widthBlind)
        line.remove(kWideQuoteChar);
    // Tested after the quotes are gone, so a line holding just `""` gives no field either.
    if (line.isEmpty())
        return {};
    QStringList fields = line.split(separator);
    for (QString& f : fields) {
        if (!f.contains(QLatin1Char('@')))  // every placeholder holds one
            continue;
        f.replace(kQuoteInQuotes, QStringLiteral("\""));
        f.replace(kSeparatorInQuotes, QString(separator));
        f.replace(kRightQuote, QString(kRightQuoteChar));
        f.replace(kLeftQuote, QString(kLeftQuoteChar));
        f.replace(kWideComma, QString(kWideCommaChar));
    }
    return fields;
}

ClsTextFile::ClsTextFile() = default;

ClsTextFile::~ClsTextFile() {
    CloseText();
}

bool ClsTextFile::ReadOpenText(const QString& szPath) {
    CloseText();
    return m_reader.open(szPath);
}

bool ClsTextFile::WriteOpenText(const QString& szPath, bool bOpenOutPut) {
    CloseText();
    auto file = std::make_unique<QFile>(szPath);
    const QIODevice::OpenMode mode = bOpenOutPut ? QIODevice::WriteOnly | QIODevice::Truncate
                                                 : QIODevice::WriteOnly | QIODevice::Append;
    if (!file->open(mode))
        return false;
    m_writer = std::move(file);
    return true;
}

void ClsTextFile::CloseText() {
    m_reader.close();
    m_writer.reset();
    m_restOfLine.reset();
}

bool ClsTextFile::EOFText() {
    // An empty remainder counts as data: the line `1,` holds the item 1 and then an empty item.
    if (m_restOfLine)
        return false;
    return m_reader.atEnd();
}

bool ClsTextFile::takeLine(QString& line) {
    if (m_restOfLine) {
        line = *m_restOfLine;
        m_restOfLine.reset();
        return true;
    }
    return m_reader.readLine(line);
}

QString ClsTextFile::nextListItem() {
    QString line;
    if (!takeLine(line))
        raiseEndOfFile();
    qsizetype p = 0;
    const qsizetype n = line.size();
    while (p < n && isBlank(line.at(p)))
        ++p;
    QString item;
    qsizetype delimiter;
    if (p < n && line.at(p) == QLatin1Char('"')) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), p + 1);
        // Without a closing quote the item runs to the end of the line, blanks and commas
        // included.
        if (close < 0) {
            item = line.mid(p + 1);
            delimiter = -1;
        } else {
            item = line.mid(p + 1, close - p - 1);
            // What stands between the closing quote and the next comma is not part of the item.
            delimiter = line.indexOf(QLatin1Char(','), close + 1);
        }
    } else {
        delimiter = line.indexOf(QLatin1Char(','), p);
        item = line.mid(p, delimiter < 0 ? -1 : delimiter - p);
        while (!item.isEmpty() && isBlank(item.back()))
            item.chop(1);
    }
    if (delimiter >= 0)
        m_restOfLine = line.mid(delimiter + 1);
    return item;
}

qint16 ClsTextFile::FileRead(TableRecord& obTFmt) {
    if (EOFText())
        return kEndOfFile;
    try {
        for (qint32 i = 1; i <= obTFmt.ItemCount(); ++i) {
            const QString item = nextListItem();
            bool failed = false;
            // `failed` is not looked at: a text that does not convert is stored as the column's
            // empty value and reading goes on.
            obTFmt.setCOLDATA(i, TextToColValueSub(obTFmt, item, i, failed));
        }
        return kRead;
    } catch (const std::exception&) {
        return kError;
    }
}

qint16 ClsTextFile::FileReadEx(TableRecord& obTFmt, bool bSkipFlg) {
    if (EOFText())
        return kEndOfFile;
    try {
        QString line;
        if (!takeLine(line))
            return kEndOfFile;
        if (bSkipFlg)
            return kRead;
        const QStringList fields = splitTextLine(line);
        // Cleared after the skip test and before the fields go in, so columns past a short line's
        // last field hold empty values rather than the previous record's.
        obTFmt.Clear();
        for (qint32 j = 1; j <= fields.size(); ++j) {
            bool failed = false;
            obTFmt.setCOLDATA(j, TextToColValueSub(obTFmt, fields.at(j - 1), j, failed));
        }
        return kRead;
    } catch (const std::exception&) {
        return kError;
    }
}

// An empty line also answers "", so a loop over the file has to ask EOFText for the end.
QString ClsTextFile::FileReadGetLine() {
    QString line;
    try {
        if (takeLine(line))
            return line;
    } catch (const std::exception&) {
    }
    return {};
}

bool ClsTextFile::FileWrite(TableRecord&) {
    return true;
}

}  // namespace pel
