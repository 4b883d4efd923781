#include "core/exchange/UniFmtBase.h"

#include "core/common/ClaSpread.h"
#include "core/common/MduMain.h"
#include "core/exchange/ExchangeLine.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/ClsTextFile.h"

#include <QFile>

#include <algorithm>
#include <bitset>
#include <exception>
#include <mutex>
#include <new>

namespace pel {

namespace {

// File numbers are handed out as the language's FreeFile does: the lowest one no open file
// holds. A number is held only while its file is open.
class FileNumbers {
public:
    qint16 next() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t n = 1; n < m_held.size(); ++n) {
            if (!m_held.test(n))
                return qint16(n);
        }
        return 0;
    }
    void hold(qint16 n) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held.set(size_t(n));
    }
    void release(qint16 n) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held.reset(size_t(n));
    }

private:
    std::mutex m_mutex;
    std::bitset<512> m_held;
};

FileNumbers& fileNumbers() {
    static FileNumbers numbers;
    return numbers;
}

// The pale blue of a column that carries a code list (0x00BBGGRR: red 225, green 226, blue 253).
constexpr quint32 kCodeListColor = 16638689;
constexpr quint32 kWhite = 16777215;

QString blankField(bool quoteBlanks) {
    return quoteBlanks ? QStringLiteral("\"\"") : QString();
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// One number field: SignMode 2 writes 0 as an empty field. A value the reader would read as
// another figure is refused (why says so): below 0 in a column without a sign, or outside the
// column's range.
QString numberField(const ColDef& col, QString& why) {
    double number = CDbl(col.Value);
    if (number == 0)
        number = 0;  // no "-0"
    const QString shown = CStr(number);
    if (col.SignMode == 0 && number < 0) {
        why = QStringLiteral("%1 は負の数です（符号のない列）。").arg(shown);
        return {};
    }
    const bool belowMin = !col.MinValue.isEmpty() && number < Val(col.MinValue);
    const bool aboveMax = !col.MaxValue.isEmpty() && number > Val(col.MaxValue);
    if (belowMin || aboveMax) {
        why = QStringLiteral("%1 は範囲（%2～%3）の外です。").arg(shown, col.MinValue, col.MaxValue);
        return {};
    }
    if (col.SignMode == 2 && number == 0)
        return QString();
    return shown;
}

// A quoted field as the reader splits it: the value itself, or why it would come back otherwise
// (a double quote before the separator ends the field there, the first generation drops a
// full-width double quote, a placeholder text of the reader becomes the character it stands for).
QString quotedField(const QString& value, QChar separator, bool widthBlind, QString& why) {
    const QString field = quoted(value);
    const bool plain = !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('@')) &&
                       !(widthBlind && value.contains(QChar(0xFF02)));
    if (!plain && splitTextLine(field, separator, widthBlind) != QStringList{value}) {
        why = QStringLiteral("「%1」は引用符などのため読み返すと別の値になります。").arg(value);
        return {};
    }
    return field;
}

// One code field: digits padded with zeros to the length (all of them when there are more),
// a code that is no number as it is; no value is a blank field.
QString codeField(const ColDef& col, QChar separator, bool quoteBlanks, bool widthBlind, QString& why) {
    const QVariant& value = col.Value;
    if (IsEmpty(value) || IsNull(value) || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return blankField(quoteBlanks);
    const QString code = IsNumeric(value) ? Format(value, QString(col.Length, QLatin1Char('0'))) : CStr(value);
    return quotedField(code, separator, widthBlind, why);
}

// One text field: a text longer than the length is cut to twice as many bytes (a double-byte
// character that would straddle the cut is dropped), trailing blanks go, and what is left
// loses its line breaks and tabs. Nothing left is a blank field.
QString textField(const ColDef& col, QChar separator, bool quoteBlanks, bool widthBlind, QString& why) {
    QString text = CStr(col.Value);
    if (text.size() > col.Length)
        text = cp932::leftBytes(text, 2 * col.Length);
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    if (end == 0)
        return blankField(quoteBlanks);
    text.truncate(end);
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\t'));
    return quotedField(text, separator, widthBlind, why);
}

// A number the reader reads as 0.
bool isZeroNumber(const QVariant& value) {
    const int type = value.typeId();
    return (type == QMetaType::Double || isIntegerTypeId(type)) && value.toDouble() == 0;
}

// Switches a grid's drawing off, and on again when it goes.
class DrawingOff {
public:
    explicit DrawingOff(GridModel& grid) : m_grid(grid) { m_grid.setRedraw(false); }
    ~DrawingOff() { m_grid.setRedraw(true); }
    DrawingOff(const DrawingOff&) = delete;
    DrawingOff& operator=(const DrawingOff&) = delete;

private:
    GridModel& m_grid;
};

}  // namespace

UniFmtBase::UniFmtBase() = default;

UniFmtBase::~UniFmtBase() {
    FileCloseText();
}

// ---- Layout and record ------------------------------------------------------------------------------

template <typename T>
T UniFmtBase::memberOf(const QVariant& szKey, T ColDef::*member, T notFound) const {
    const qint32 k = m_layout.find(szKey);
    return k ? m_layout.at(k).*member : notFound;
}

QVariant UniFmtBase::COLDATA(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::Value, QVariant(QString()));
}

void UniFmtBase::setCOLDATA(const QVariant& szKey, const QVariant& value) {
    if (const qint32 k = m_layout.find(szKey))
        m_layout.at(k).Value = value;
}

QString UniFmtBase::LongName(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::LongName, QString());
}

QString UniFmtBase::FieldName(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::FieldName, QString());
}

QString UniFmtBase::ColName(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::ColName, QString());
}

qint32 UniFmtBase::NaviNo(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::NaviNo, 0);
}

QString UniFmtBase::FieldType(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::FieldType, QStringLiteral("0"));
}

qint32 UniFmtBase::Length(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::Length, 0);
}

QString UniFmtBase::MaxValue(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::MaxValue, QString());
}

QString UniFmtBase::MinValue(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::MinValue, QString());
}

qint32 UniFmtBase::SmallNum(const QVariant& szKey) const {
    return memberOf(szKey, &ColDef::SmallNum, 0);
}

bool UniFmtBase::buildChosenLayout(const QString& builder, qint32 nKouki, const QString& fileName, qint32 nStartColNo) {
    if (builder.isEmpty())
        return false;
    const std::optional<LayoutTable> rows = layoutBuilder(builder);
    if (!rows)
        return false;
    BuildLayout(*rows);
    m_basis = nKouki;
    m_startColNo = nStartColNo;
    m_textFileName = fileName;
    return true;
}

bool UniFmtBase::ClearData() {
    for (qint32 k = 1; k <= DataCnt(); ++k) {
        ColDef& col = m_layout.at(k);
        col.Value = col.isText() ? QVariant(QString()) : QVariant(0.0);
        col.Dirty = false;
    }
    return true;
}

bool UniFmtBase::RsToObj(Recordset& obRs) {
    for (qint32 k = 1; k <= DataCnt(); ++k) {
        ColDef& col = m_layout.at(k);
        try {
            if (!obRs.hasField(col.FieldName))
                continue;
            const QVariant value = obRs.value(col.FieldName);
            if (col.isText())
                col.Value = IsNull(value) ? QVariant(QString()) : value;
            else
                col.Value = IsNull(value) || (value.typeId() == QMetaType::QString && value.toString().isEmpty())
                                ? QVariant(0.0)
                                : value;
        } catch (const std::exception&) {
            // an unreadable field leaves its column as it was
        }
    }
    return true;
}

bool UniFmtBase::ObjToRs(Recordset& obRs) {
    static const QVariant noText{QString()};
    static const QVariant zero{0.0};
    for (qint32 k = 1; k <= DataCnt(); ++k) {
        const ColDef& col = m_layout.at(k);
        const bool text = col.isText();
        // The column's value as it is held, unless Null (or an empty text in a number column)
        // stands for an empty text or 0.
        const QVariant* value = &col.Value;
        const int type = value->typeId();
        if (text && type == QMetaType::Nullptr)
            value = &noText;
        else if (!text && (type == QMetaType::Nullptr ||
                           (type == QMetaType::QString && static_cast<const QString*>(value->constData())->isEmpty())))
            value = &zero;
        try {
            const int field = obRs.fieldIndex(col.FieldName);
            if (field >= 0)
                obRs.setValue(field, *value);
        } catch (const std::exception&) {
            // a field that refuses the value is skipped
        }
    }
    return true;
}

// ---- Files ------------------------------------------------------------------------------------------

bool UniFmtBase::FileReadOpenText(const QString& szPath) {
    FileCloseText();
    m_textFileNo = fileNumbers().next();
    if (szPath.isEmpty() || m_textFileNo == 0 || !m_reader.open(findPathIgnoringCase(szPath)))
        return false;
    fileNumbers().hold(m_textFileNo);
    return true;
}

bool UniFmtBase::FileWriteOpenText(const QString& szPath, bool bOpenOutPut) {
    FileCloseText();
    m_textFileNo = fileNumbers().next();
    if (szPath.isEmpty() || m_textFileNo == 0)
        return false;
    auto file = std::make_unique<QFile>(szPath);
    if (!file->open(QIODevice::WriteOnly | (bOpenOutPut ? QIODevice::Truncate : QIODevice::Append)))
        return false;
    fileNumbers().hold(m_textFileNo);
    m_writer = std::move(file);
    return true;
}

void UniFmtBase::FileCloseText() {
    if (m_reader.isOpen() || m_writer)
        fileNumbers().release(m_textFileNo);
    m_reader.close();
    m_writer.reset();
    m_textFileNo = 0;
}

bool UniFmtBase::FileEOFText() {
    return m_reader.atEnd();
}

qint16 UniFmtBase::readFields(QChar separator, bool widthBlind, ExchangeFields& fields) {
    if (!m_reader.isOpen())
        return -1;
    if (m_reader.atEnd())
        return m_reader.failed() ? -1 : -2;
    if (!m_reader.readLine(m_line))
        return -1;
    splitExchangeLine(m_line, separator, widthBlind, fields);
    return 0;
}

qint16 UniFmtBase::storeFields(const ExchangeFields& fields, std::span<const FieldRun> runs) {
    const qint32 count = qint32(fields.size());
    const FieldRun inOrder[] = {{1, count, 1}};
    if (runs.empty())
        runs = inOrder;
    qint32 lastField = 0;
    qint32 lastColumn = 0;
    bool unreadable = false;
    for (const FieldRun& run : runs) {
        for (qint32 f = run.firstField; f <= run.lastField && f <= count; ++f) {
            const qint32 k = run.firstColumn + (f - run.firstField);
            if (k > DataCnt())
                return unreadable ? -1 : -3;
            ColDef& col = m_layout.at(k);
            const QStringView field = fields.at(f - 1);
            if (col.isText()) {
                col.Value = fields.text(f - 1);
            } else {
                // A number beyond any double ("1e400") leaves its column without a value rather
                // than a figure it never held; the line then counts as unreadable.
                try {
                    col.Value = Val(field);
                } catch (const VbError&) {
                    col.Value = QVariant();
                    unreadable = true;
                }
            }
            lastField = f;
            lastColumn = k;
        }
    }
    if (unreadable)
        return -1;
    return count > 0 && lastField == count && lastColumn == DataCnt() ? 0 : -3;
}

qint16 UniFmtBase::writeRecord(QChar separator, bool quoteBlanks, bool widthBlind, bool bNomalEnd) {
    m_refusedColumn = 0;
    m_refusal.clear();
    if (!m_writer)
        return -1;
    QString line;
    qint16 result = 0;
    for (qint32 k = 1; k <= DataCnt(); ++k) {
        const ColDef& col = m_layout.at(k);
        QString why;
        try {
            if (!col.isText())
                line += numberField(col, why);
            else if (col.ZeroPadCode)
                line += codeField(col, separator, quoteBlanks, widthBlind, why);
            else
                line += textField(col, separator, quoteBlanks, widthBlind, why);
        } catch (const std::exception&) {
            why = col.isText() ? QStringLiteral("値がありません。") : QStringLiteral("数値ではありません。");
        }
        if (!why.isEmpty()) {
            m_refusedColumn = k;
            m_refusal = why;
            result = -1;
            break;
        }
        if (k == DataCnt() && bNomalEnd)
            line += QLatin1String("\r\n");
        else
            line += separator;
    }
    const QByteArray bytes = cp932::encode(line);
    if (m_writer->write(bytes) != bytes.size())
        return -1;
    return result;
}

// ---- Grid -------------------------------------------------------------------------------------------

bool UniFmtBase::InitSpread(ClaSpread& obSpd, bool bDefSpread) {
    try {
        GridModel& grid = obSpd.Spd();
        const qint32 s = m_startColNo;
        grid.setMaxRows(0);
        grid.setMaxCols(DataCnt() + s - 1);
        if (bDefSpread) {
            obSpd.SetupCellTypeFloat(1, -1, GridAlignRight, QStringLiteral("9999"), QStringLiteral("0"), 0, false,
                                     false);
            obSpd.SetupCellTypeButton(1, 0, true, QStringLiteral("初期行番号"));
            obSpd.setCellHidden(1, -1, true);
            obSpd.SetupCellTypeCheck(2, -1, true);
            obSpd.SetupCellTypeButton(2, 0, true, QStringLiteral("削除"));
            obSpd.setCellHidden(2, -1, true);
        }
        for (qint32 k = 1; k <= DataCnt(); ++k) {
            const ColDef& col = m_layout.at(k);
            const qint32 c = k + s - 1;
            if (col.isText())
                obSpd.SetupCellTypeEdit(c, -1, GridAlignLeft, col.Length, 6, GridCaseAsTyped, false);
            else
                obSpd.SetupCellTypeFloat(c, -1, GridAlignRight, col.MaxValue, col.MinValue, qint16(col.SmallNum), false,
                                         false);
            obSpd.SetupCellTypeButton(c, 0, true, col.HeaderCaption);
            obSpd.SetupCellMaxWidth(c, 0, -1);
            if (paintsColumns() && bDefSpread) {
                obSpd.setCellBackColor(c, -1, kWhite);
                if (col.NaviNo != 0)
                    obSpd.setCellBackColor(c, -1, kCodeListColor);
            }
        }
        obSpd.setRowHeight(0, 30);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool UniFmtBase::loadGrid(ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread,
                          const std::function<qint16()>& read, bool blankZeroCodes) {
    if (!FileReadOpenText(szFullPath))
        return false;
    bool loaded = false;
    try {
        GridModel& grid = obSpd.Spd();
        grid.setMaxRows(0);
        // Rows still come one by one; room for them all is made at once, so that a large file
        // does not have the grid move its cells again each time it outgrows its room.
        try {
            grid.reserveRows(int(std::min<qint64>(LineReader::countLines(m_reader.fileName()), 1 << 20)));
        } catch (const std::bad_alloc&) {
            // the rows will find room as they come
        }
        const DrawingOff drawingOff(grid);
        const qint32 s = m_startColNo;
        for (qint32 n = 1;; ++n) {
            const qint64 linesBefore = m_reader.linesRead();
            const qint16 result = read();
            if (result == -2) {
                loaded = true;
                break;
            }
            // A failure that consumed no line would fail the same way for ever.
            if (result == -1 && m_reader.linesRead() == linesBefore)
                break;
            obSpd.InsertRow(-3, 1);
            if (bDefSpread)
                obSpd.setCellValue(1, n, n);
            for (qint32 k = 1; k <= DataCnt(); ++k) {
                const ColDef& col = m_layout.at(k);
                if (blankZeroCodes && col.FieldType == QLatin1String("Integer") && col.SignMode == 2 &&
                    isZeroNumber(col.Value))
                    continue;
                obSpd.setCellValue(k + s - 1, n, col.Value);
            }
        }
    } catch (const std::exception&) {
        loaded = false;
    }
    FileCloseText();
    return loaded;
}

bool UniFmtBase::saveGrid(ClaSpread& obSpd, const QString& szFullPath, const std::function<qint16()>& write) {
    m_writeRefusal.clear();
    if (!FileWriteOpenText(szFullPath, true))
        return false;
    bool saved = true;
    try {
        const qint32 s = m_startColNo;
        const qint32 rows = obSpd.Spd().MaxRows();
        for (qint32 r = 1; r <= rows && saved; ++r) {
            for (qint32 k = 1; k <= DataCnt(); ++k) {
                ColDef& col = m_layout.at(k);
                QVariant value = obSpd.CellValue(k + s - 1, r);
                // An empty number cell reads back as the reader reads an empty field.
                if (!col.isText() && value.toString().isEmpty())
                    value = 0.0;
                col.Value = value;
            }
            saved = write() == 0;
            if (!saved && m_refusedColumn > 0) {
                const ColDef& col = m_layout.at(m_refusedColumn);
                m_writeRefusal = QStringLiteral("%1行目の%2列目「%3」は書き出せません。%4")
                                     .arg(r)
                                     .arg(m_refusedColumn)
                                     .arg(col.ColName, m_refusal);
            }
        }
        saved = saved && m_writer->flush();
    } catch (const std::exception&) {
        saved = false;
    }
    FileCloseText();
    return saved;
}

void UniFmtBase::eraseRin(const std::vector<qint32>& columns) {
    for (qint32 k : columns) {
        if (!m_layout.contains(k))
            continue;
        ColDef& col = m_layout.at(k);
        if (IsNull(col.Value))
            continue;
        QString text = CStr(col.Value);
        text.remove(QStringLiteral("(林)"));
        text.remove(QStringLiteral("（林）"));
        col.Value = text;
    }
}

// ---- Paths ----------------------------------------------------------------------------------------

namespace {

// Where the file name begins: after the last separator found while scanning the path, at index 0
// when there is none. The scan stops once it stands on the last character.
qsizetype fileNameStart(const QString& path) {
    qsizetype pos = 0;
    while (pos < path.size() - 1) {
        qsizetype found = -1;
        for (qsizetype i = pos; i < path.size(); ++i) {
            if (path.at(i) == QLatin1Char('\\') || path.at(i) == QLatin1Char('/')) {
                found = i;
                break;
            }
        }
        if (found < 0)
            break;
        pos = found + 1;
    }
    return pos;
}

}  // namespace

QString UniFmtBase::GetExistSimbolNameFromFileName(const QString& szFileName) const {
    const qsizetype dot = szFileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? szFileName : szFileName.left(dot);
}

QString UniFmtBase::GetFileName(const QString& szFullPath) const {
    return szFullPath.mid(fileNameStart(szFullPath));
}

QString UniFmtBase::GetDirName(const QString& szFullPath) const {
    const qsizetype start = fileNameStart(szFullPath);
    return start == 0 ? QString() : szFullPath.left(start - 1);
}

}  // namespace pel
