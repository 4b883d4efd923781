#include "core/platform/text/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>

#include <limits>

namespace pel::cp932 {

namespace {

// Bytes of one character (one code point, so a surrogate pair is one character).
int charBytes(QStringView ch) {
    if (ch.size() == 1) {
        const char16_t u = ch.at(0).unicode();
        if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F))
            return 1;
    }
    return int(encode(ch.toString()).size());
}

// Calls f(index, length, bytes) for each character until f answers false.
template <typename F>
void forEachChar(const QString& text, F f) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        if (!f(i, len, charBytes(QStringView(text).mid(i, len))))
            return;
        i += len;
    }
}

}  // namespace

QByteArray encode(const QString& text) {
    thread_local QStringEncoder encoder("CP932", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    // The converter writes 0xFC 0xFC (no character of the code page) for what it cannot map;
    // the system writes a single "?".
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes.at(i));
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (!lead || i + 1 >= bytes.size())
            continue;
        if (b == 0xFC && uchar(bytes.at(i + 1)) == 0xFC)
            bytes.replace(i, 2, "?", 1);
        else
            ++i;
    }
    return bytes;
}

QString decode(const QByteArray& bytes) {
    thread_local QStringDecoder decoder("CP932", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

int byteLength(const QString& text) {
    return int(encode(text).size());
}

int byteLengthTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return byteLength(text.left(end));
}

QString leftBytes(const QString& text, int n) {
    qsizetype end = 0;
    int used = 0;
    forEachChar(text, [&](qsizetype i, qsizetype len, int bytes) {
        if (used + bytes > n)
            return false;
        used += bytes;
        end = i + len;
        return true;
    });
    return text.left(end);
}

QString midBytes(const QString& text, int start1, int count) {
    if (start1 < 1)
        start1 = 1;
    const qint64 last = count < 0 ? std::numeric_limits<qint64>::max() : qint64(start1) + count - 1;
    qint64 before = 0;  // bytes before the current character
    qsizetype from = -1;
    qsizetype to = -1;
    forEachChar(text, [&](qsizetype i, qsizetype len, int bytes) {
        const qint64 first = before + 1;
        before += bytes;
        if (first < start1)
            return true;  // before the start, or straddling it
        if (before > last)
            return false;
        if (from < 0)
            from = i;
        to = i + len;
        return true;
    });
    return from < 0 ? QString() : text.mid(from, to - from);
}

int countWrappedLines(const QString& text, int bytesPerLine) {
    if (text.isEmpty())
        return 0;
    int lines = 1;
    int used = 0;  // bytes on the current line
    bool afterCr = false;
    forEachChar(text, [&](qsizetype i, qsizetype, int bytes) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (!(afterCr && c == QLatin1Char('\n')))  // CR LF ends one line, not two
                ++lines;
            afterCr = c == QLatin1Char('\r');
            used = 0;
            return true;
        }
        afterCr = false;
        if (used > 0 && used + bytes > bytesPerLine) {
            ++lines;
            used = 0;
        }
        used += bytes;
        return true;
    });
    return lines;
}

}  // namespace pel::cp932
