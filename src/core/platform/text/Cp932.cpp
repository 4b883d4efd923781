#include "core/platform/text/Cp932.h"

#include <QStringView>
#include <QtGlobal>

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace pel::cp932 {

namespace {

// The C library's converter carries Windows' mapping of the code page: controls as in ASCII,
// the JIS forms other systems write (〜 U+301C, − U+2212, ‖ U+2016, ¢ £ ¬) taken to the code
// page's own characters, and those read back as Windows reads them (0x8160 is ～ U+FF5E).
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif

// One open converter per thread and direction: a conversion descriptor is not shared safely.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("The CP932 converter of the C library is not available");
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as far as it can: advances in and out past what was converted and answers 0 when
    // everything was, otherwise errno (EILSEQ: a sequence it cannot convert; EINVAL: the input
    // ends inside a sequence).
    int run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, const_cast<char**>(&in), &inLeft, &out, &outLeft) != size_t(-1))
            return 0;
        return errno;
    }

private:
    iconv_t m_cd;
};

Converter& encoder() {
    thread_local Converter c("CP932", "WCHAR_T");
    return c;
}

// Single bytes the code page leaves unassigned. Windows reads them as these characters and
// writes the characters back as the same bytes, so a file passes through unchanged.
struct StrayByte {
    uchar byte;
    char16_t ch;
};
constexpr StrayByte kStrayBytes[] = {
    {0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'}, {0xFF, u'\uF8F3'},
};

// What a double-byte sequence the code page does not hold reads as.
constexpr char16_t kUnreadable = u'\u30FB';  // ・

bool isLeadByte(uchar b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrailByte(uchar b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// What each single byte and each lead byte with any second byte read as, asked of the converter:
// reading a line is then a look-up a byte, with exactly the converter's answers. The single bytes
// are asked at once; the pairs of a lead byte when a text first holds that lead byte, so that
// reading a short settings file at start-up asks for a few rows, not for all sixty.
class DecodeTable {
public:
    struct Single {
        char16_t ch = 0;
        bool valid = false;
    };

    DecodeTable() {
        for (int b = 0; b < 256; ++b) {
            if (isLeadByte(uchar(b)))
                continue;
            const char byte = char(b);
            if (const auto ch = read(&byte, 1))
                m_single[b] = {*ch, true};
        }
    }

    const Single& single(uchar b) const { return m_single[b]; }
    // The pair's code unit; 0 for a pair the code page does not hold (no pair reads as U+0000).
    char16_t pair(uchar lead, uchar trail) {
        const size_t row = size_t(lead - 0x80);
        if (!m_built[row].load(std::memory_order_acquire))
            buildRow(lead);
        return m_pair[row * 256 + trail];
    }

private:
    void buildRow(uchar lead) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const size_t row = size_t(lead - 0x80);
        if (m_built[row].load(std::memory_order_relaxed))
            return;
        for (int trail = 0; trail < 256; ++trail) {
            const char bytes[2] = {char(lead), char(trail)};
            if (const auto ch = read(bytes, 2); ch && *ch != 0)
                m_pair[row * 256 + size_t(trail)] = *ch;
        }
        m_built[row].store(true, std::memory_order_release);
    }

    // The one UTF-16 code unit the bytes read as, or nothing.
    std::optional<char16_t> read(const char* bytes, size_t n) {
        char16_t units[4];
        const char* in = bytes;
        size_t inLeft = n;
        char* out = reinterpret_cast<char*>(units);
        size_t outLeft = sizeof(units);
        if (m_converter.run(in, inLeft, out, outLeft) != 0 || inLeft != 0 ||
            out != reinterpret_cast<char*>(units) + sizeof(char16_t))
            return std::nullopt;
        return units[0];
    }

    Converter m_converter{kUtf16, "CP932"};
    Single m_single[256];
    // By (lead byte - 0x80) * 256 + second byte, each lead byte's row filled when first asked.
    std::vector<char16_t> m_pair = std::vector<char16_t>(size_t(0x80) * 256, 0);
    std::atomic<bool> m_built[0x80] = {};
    std::mutex m_mutex;
};

DecodeTable& decodeTable() {
    static DecodeTable table;
    return table;
}

// Code units of the character starting at text[i]: 2 for a surrogate pair, otherwise 1 (an
// unpaired surrogate is a character of its own).
qsizetype charLength(QStringView text, qsizetype i) {
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

// Appends the text's bytes at out (room for two bytes per code unit) and answers the end. A
// character the code page lacks, an unpaired surrogate included, is written as one "?".
// The text goes to the converter as code points, the C library's own wide form: a character it
// refuses is then skipped where it stands, without the converter going back over the text
// before it (a line with a refused character every few dozen bytes stays linear and fast).
char* encodeInto(QStringView text, char* out) {
    static_assert(sizeof(wchar_t) == sizeof(char32_t), "the converter's wide form holds code points");
    constexpr qsizetype kPiece = 1024;
    char32_t chars[kPiece];
    for (qsizetype i = 0; i < text.size();) {
        // The next piece as code points; an unpaired surrogate stays one of its own, which the
        // converter refuses.
        qsizetype n = 0;
        for (; n < kPiece && i < text.size(); ++n) {
            const qsizetype len = charLength(text, i);
            chars[n] = len == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
            i += len;
        }
        const char* in = reinterpret_cast<const char*>(chars);
        size_t inLeft = size_t(n) * sizeof(char32_t);
        while (inLeft > 0) {
            size_t outLeft = inLeft / 2;  // at most two bytes a character
            if (encoder().run(in, inLeft, out, outLeft) == 0)
                break;
            char32_t refused = 0;
            std::memcpy(&refused, in, sizeof refused);
            char byte = '?';
            for (const StrayByte& s : kStrayBytes) {
                if (s.ch == refused)
                    byte = char(s.byte);
            }
            *out++ = byte;
            in += sizeof(char32_t);
            inLeft -= sizeof(char32_t);
        }
    }
    return out;
}

// Bytes of one character (one code point, so a surrogate pair is one character).
int charBytes(QStringView ch) {
    if (ch.size() == 1) {
        const char16_t u = ch[0].unicode();
        if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F))
            return 1;
    }
    char buffer[4];
    return int(encodeInto(ch, buffer) - buffer);
}

// Calls f(index, length, bytes) for each character until f answers false.
template <typename F>
void forEachChar(const QString& text, F f) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = charLength(text, i);
        if (!f(i, len, charBytes(QStringView(text).mid(i, len))))
            return;
        i += len;
    }
}

}  // namespace

QByteArray encode(const QString& text) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    const char* end = encodeInto(text, bytes.data());
    bytes.truncate(end - bytes.constData());
    return bytes;
}

QString decode(const QByteArray& bytes) {
    DecodeTable& table = decodeTable();
    QString text(bytes.size(), Qt::Uninitialized);  // at most one code unit a byte
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    const uchar* in = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* const end = in + bytes.size();
    while (in < end) {
        const uchar b = *in;
        if (!isLeadByte(b)) {
            if (const DecodeTable::Single& single = table.single(b); single.valid) {
                *out++ = single.ch;
                ++in;
                continue;
            }
        } else if (in + 1 < end) {
            if (const char16_t ch = table.pair(b, in[1])) {
                *out++ = ch;
                in += 2;
                continue;
            }
        }
        // A byte the code page refuses: a stray single byte, or a lead byte whose sequence the
        // code page does not hold. A following byte that cannot end a sequence is read on its
        // own, so a line end or a delimiter after a broken character survives.
        char16_t ch = kUnreadable;
        for (const StrayByte& s : kStrayBytes) {
            if (s.byte == b)
                ch = s.ch;
        }
        *out++ = ch;
        in += (isLeadByte(b) && in + 1 < end && isTrailByte(in[1])) ? 2 : 1;
    }
    text.truncate(out - begin);
    return text;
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
