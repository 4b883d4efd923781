// The SQLite in use is built with the hook that tells a row's values before they change
// (DbConnection::rowAboutToChange); its header declares it only when asked to.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1

#include "core/platform/db/DbConnection.h"
#include "core/platform/db/journal/WriteAheadLog.h"

#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/db/Recordset.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>

namespace pel {

// ---------------------------------------------------------------------------------------------
// Field definitions

bool FieldDef::isNumeric() const {
    switch (type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: return true;
    default: return false;
    }
}

FieldDef FieldDef::make(const QString& name, FieldType type, int size) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = type == FieldType::Text ? size : 0;
    f.allowZeroLength = true;
    if (f.isNumeric())
        f.defaultValue = 0;
    return f;
}

FieldType fieldTypeFromName(const QString& typeName) {
    static const QHash<QString, FieldType> types = {
        {QStringLiteral("Boolean"), FieldType::Boolean},   {QStringLiteral("Byte"), FieldType::Byte},
        {QStringLiteral("Integer"), FieldType::Integer},   {QStringLiteral("Long"), FieldType::Long},
        {QStringLiteral("Currency"), FieldType::Currency}, {QStringLiteral("Single"), FieldType::Single},
        {QStringLiteral("Double"), FieldType::Double},     {QStringLiteral("Date"), FieldType::Date},
        {QStringLiteral("String"), FieldType::Text},       {QStringLiteral("Memo"), FieldType::Memo},
    };
    return types.value(typeName, FieldType::None);
}

QString fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Byte: return QStringLiteral("Byte");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Long: return QStringLiteral("Long");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::Single: return QStringLiteral("Single");
    case FieldType::Double: return QStringLiteral("Double");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Text: return QStringLiteral("String");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::None: break;
    }
    return QString();
}

void TableInfo::addField(const FieldDef& f, const QString& writeName) {
    const int index = int(fields.size());
    fields.push_back(f);
    upperNames.push_back(f.name.toUpper());
    namesFound.emplace_back();
    writeNames.push_back(writeName.isEmpty() ? QString() : quoteIdentifier(writeName));
    if (!positions.contains(f.name))
        positions.insert(f.name, index);
    if (!upperPositions.contains(upperNames.back()))
        upperPositions.insert(upperNames.back(), index);
    blankRow.push_back(f.defaultValue.isValid() ? f.defaultValue : Null());
}

namespace {
// The same characters (QString's own equality), without a call for names of other lengths.
bool sameName(const QString& a, const QString& b) {
    return a.size() == b.size() &&
           (a.constData() == b.constData() || std::memcmp(a.constData(), b.constData(), size_t(a.size()) * 2) == 0);
}
}  // namespace

int TableInfo::indexOf(const QString& fieldName, int likely) const {
    if (likely >= 0 && size_t(likely) < fields.size() && positions.size() == qsizetype(fields.size()) &&
        sameName(fields[size_t(likely)].name, fieldName))
        return likely;
    // A few fields are compared faster than a name is hashed.
    if (fields.size() <= 12) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (sameName(fields[i].name, fieldName))
                return int(i);
        }
        return upperPositions.value(fieldName.toUpper(), -1);
    }
    const auto exact = positions.constFind(fieldName);
    if (exact != positions.constEnd())
        return *exact;
    return upperPositions.value(fieldName.toUpper(), -1);
}

const FieldDef& TableInfo::writableField(int index) const {
    if (index < 0 || size_t(index) >= fields.size())
        throwDbError(dberr::ItemNotFound, QString::number(index));
    if (writeNames[size_t(index)].isEmpty())
        throwDbError(dberr::ReadOnly);
    return fields[size_t(index)];
}

void requireRowWritten(DbConnection& conn) {
    if (sqlite3_changes(conn.activeHandle()) == 0)
        throwDbError(dberr::RecordDeleted);
}

namespace {
// The same mask, compared in place.
bool sameMask(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}
}  // namespace

const QString& TableInfo::insertStatement(const QByteArray& mask) {
    // Rows of a bulk insert assign the same fields one after the other: the text last answered
    // is answered again, the very same string, which the statement cache knows without hashing.
    if (!lastInsertSql.isEmpty() && sameMask(lastInsertMask, mask))
        return lastInsertSql;
    QString& sql = insertSql[mask];
    if (sql.isEmpty()) {
        QStringList columns, marks;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (mask[qsizetype(i)] == '1') {
                columns << writeNames[i];
                marks << QStringLiteral("?");
            }
        }
        sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quotedName, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    lastInsertMask = mask;
    lastInsertSql = sql;
    return lastInsertSql;
}

const QString& TableInfo::updateStatement(const QByteArray& mask, bool byKey) {
    QByteArray& lastMask = lastUpdateMask[byKey ? 1 : 0];
    QString& lastSql = lastUpdateSql[byKey ? 1 : 0];
    if (!lastSql.isEmpty() && sameMask(lastMask, mask))
        return lastSql;
    QString& sql = (byKey ? updateByKeySql : updateSql)[mask];
    if (sql.isEmpty()) {
        QStringList sets;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (mask[qsizetype(i)] == '1')
                sets << writeNames[i] + QStringLiteral(" = ?");
        }
        const QString where = byKey ? writeNames[size_t(keyField)] : QStringLiteral("rowid");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(quotedName, sets.join(QLatin1Char(',')), where);
    }
    lastMask = mask;
    lastSql = sql;
    return lastSql;
}

QString quoteIdentifier(const QString& name) {
    if (!name.contains(QLatin1Char('"')))
        return QLatin1Char('"') + name + QLatin1Char('"');
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The declared types say which field type a column is; their affinities make SQLite keep
// integers as integers, reals as reals and texts as texts.
QString columnDeclaration(const FieldDef& f, bool primaryKey) {
    const QString col = quoteIdentifier(f.name);
    auto check = [&](const char* kind, const QString& condition) {
        return QStringLiteral(" CONSTRAINT %1 CHECK(%2 IS NULL OR %3)")
            .arg(quoteIdentifier(QLatin1String(kind) + QLatin1Char(':') + f.name), col, condition);
    };
    auto integerChecks = [&](qint64 lo, qint64 hi) {
        return check("typ", QStringLiteral("typeof(%1) = 'integer'").arg(col)) +
               check("rng", QStringLiteral("%1 BETWEEN %2 AND %3").arg(col).arg(lo).arg(hi));
    };
    const QString realCheck = check("typ", QStringLiteral("typeof(%1) IN ('integer','real')").arg(col));

    QString decl = col + QLatin1Char(' ');
    QString checks;
    switch (f.type) {
    case FieldType::Boolean:
        decl += QLatin1String("BOOLEAN");
        checks = check("typ", QStringLiteral("typeof(%1) = 'integer'").arg(col));
        break;
    case FieldType::Byte:
        decl += QLatin1String("TINYINT");
        checks = integerChecks(0, 255);
        break;
    case FieldType::Integer:
        decl += QLatin1String("SMALLINT");
        checks = integerChecks(-32768, 32767);
        break;
    case FieldType::Long:
        // Exactly "INTEGER": a key declared so is the table's row id, the fastest lookup there is.
        decl += QLatin1String("INTEGER");
        checks = integerChecks(-2147483648LL, 2147483647LL);
        break;
    case FieldType::Currency:
        decl += QLatin1String("CURRENCY");
        checks = realCheck;
        break;
    case FieldType::Single:
        decl += QLatin1String("FLOAT");
        checks = realCheck;
        break;
    case FieldType::Double:
        decl += QLatin1String("DOUBLE");
        checks = realCheck;
        break;
    case FieldType::Date: decl += QLatin1String("DATETIME"); break;
    case FieldType::Text:
        decl += QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(f.size > 0 ? f.size : 255);
        checks = check("len", QStringLiteral("length(%1) <= %2").arg(col).arg(f.size > 0 ? f.size : 255));
        break;
    case FieldType::Memo:
    case FieldType::None: decl += QLatin1String("TEXT COLLATE NOCASE"); break;
    }
    if (f.isText() && !f.allowZeroLength)
        checks += check("zls", QStringLiteral("%1 <> ''").arg(col));
    if (primaryKey)
        decl += QLatin1String(" CONSTRAINT \"PrimaryKey\" PRIMARY KEY");
    else if (f.defaultValue.isValid() && !IsNull(f.defaultValue)) {
        const QVariant d = f.defaultValue;
        if (d.typeId() == QMetaType::QString)
            decl += QStringLiteral(" DEFAULT '%1'").arg(d.toString().replace(QLatin1Char('\''), QLatin1String("''")));
        else
            decl += QStringLiteral(" DEFAULT %1").arg(d.toDouble());
    }
    return decl + checks;
}

FieldDef fieldFromDeclaration(const QString& name, const QString& declaration) {
    FieldDef f;
    f.name = name;
    const QString d = declaration.trimmed().toUpper();
    static const QRegularExpression sizeRe(QStringLiteral("\\(\\s*(\\d+)"));
    if (d.startsWith(QLatin1String("VARCHAR")) || d.startsWith(QLatin1String("CHAR")) ||
        d.startsWith(QLatin1String("NVARCHAR")) || d.startsWith(QLatin1String("NCHAR"))) {
        f.type = FieldType::Text;
        const auto m = sizeRe.match(d);
        f.size = m.hasMatch() ? m.captured(1).toInt() : 255;
    } else if (d == QLatin1String("TEXT") || d == QLatin1String("MEMO") || d == QLatin1String("CLOB") ||
               d == QLatin1String("LONGTEXT")) {
        f.type = FieldType::Memo;
    } else if (d == QLatin1String("INTEGER") || d == QLatin1String("INT") || d == QLatin1String("LONG") ||
               d == QLatin1String("BIGINT")) {
        f.type = FieldType::Long;
    } else if (d == QLatin1String("SMALLINT") || d == QLatin1String("SHORT")) {
        f.type = FieldType::Integer;
    } else if (d == QLatin1String("TINYINT") || d == QLatin1String("BYTE")) {
        f.type = FieldType::Byte;
    } else if (d == QLatin1String("BOOLEAN") || d == QLatin1String("BIT") || d == QLatin1String("YESNO")) {
        f.type = FieldType::Boolean;
    } else if (d == QLatin1String("DOUBLE") || d == QLatin1String("REAL") || d == QLatin1String("NUMERIC")) {
        f.type = FieldType::Double;
    } else if (d == QLatin1String("FLOAT") || d == QLatin1String("SINGLE")) {
        f.type = FieldType::Single;
    } else if (d == QLatin1String("CURRENCY") || d == QLatin1String("MONEY")) {
        f.type = FieldType::Currency;
    } else if (d == QLatin1String("DATETIME") || d == QLatin1String("DATE")) {
        f.type = FieldType::Date;
    } else {
        f.type = FieldType::None;
    }
    return f;
}

// ---------------------------------------------------------------------------------------------
// Values in and out

namespace {

const QDateTime kOleEpoch(QDate(1899, 12, 30), QTime(0, 0));

bool isNullValue(const QVariant& v) {
    const int type = typeOf(v);
    return type == QMetaType::UnknownType || type == QMetaType::Nullptr;
}

[[noreturn]] void refuse(long number, const FieldDef& f) {
    throwDbError(number, f.name);
}

}  // namespace

double numberFor(const FieldDef& f, const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: return v.toInt();
    case QMetaType::LongLong: return double(v.toLongLong());
    case QMetaType::Double: return v.toDouble();
    default: break;
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (v.canConvert<Currency>() && v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toDouble();
    if (v.typeId() == QMetaType::QString && !IsNumeric(v))
        refuse(dberr::ConversionError, f);
    try {
        return CDbl(v);
    } catch (const VbError&) {
        refuse(dberr::ConversionError, f);
    }
}

namespace {
// storedAsGiven for a value of the type given, compiled into each caller: every value a row is
// given passes here.
[[gnu::always_inline]] inline bool storedAsGivenOfType(const FieldDef& f, const QVariant& v, int type) {
    switch (type) {
    case QMetaType::QString:
        if (f.isText()) {
            const QString& s = *static_cast<const QString*>(v.constData());
            if (f.type == FieldType::Text && f.size > 0 && s.size() > f.size)
                refuse(dberr::FieldTooSmall, f);
            if (!f.allowZeroLength && s.isEmpty())
                refuse(dberr::FieldTooSmall, f);
            return true;
        }
        return false;
    case QMetaType::Int: return f.type == FieldType::Long;
    case QMetaType::Double:
        if (f.type == FieldType::Double) {
            if (!std::isfinite(*static_cast<const double*>(v.constData())))
                refuse(dberr::NumericOverflow, f);
            return true;
        }
        return false;
    default: return false;
    }
}
}  // namespace

bool storedAsGiven(const FieldDef& f, const QVariant& v) {
    return storedAsGivenOfType(f, v, typeOf(v));
}

void assignToField(QVariant& slot, const FieldDef& f, const QVariant& v) {
    const int type = typeOf(v);
    if (!storedAsGivenOfType(f, v, type)) {
        slot = coerceForField(f, v);
        return;
    }
    // Each of the three is held within the variant itself, never shared.
    if (typeOf(slot) == type && !slot.data_ptr().is_shared) {
        void* const held = const_cast<void*>(slot.constData());
        switch (type) {
        case QMetaType::Int: *static_cast<int*>(held) = *static_cast<const int*>(v.constData()); return;
        case QMetaType::Double: *static_cast<double*>(held) = *static_cast<const double*>(v.constData()); return;
        case QMetaType::QString:
            *static_cast<QString*>(held) = *static_cast<const QString*>(v.constData());
            return;
        default: break;
        }
    }
    slot = v;
}

QVariant coerceForField(const FieldDef& f, QVariant&& v) {
    if (!isNullValue(v) && storedAsGiven(f, v))
        return std::move(v);
    return coerceForField(f, std::as_const(v));
}

QVariant coerceForField(const FieldDef& f, const QVariant& v) {
    if (isNullValue(v))
        return Null();
    if (storedAsGiven(f, v))
        return v;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        QString s = v.userType() == qMetaTypeId<Currency>() ? CStr(v.value<Currency>().toDouble()) : CStr(v);
        if (f.type == FieldType::Text && f.size > 0 && s.size() > f.size)
            refuse(dberr::FieldTooSmall, f);
        if (!f.allowZeroLength && s.isEmpty())
            refuse(dberr::FieldTooSmall, f);
        return s;
    }
    case FieldType::Boolean: try { return CBool(v);
        } catch (const VbError&) {
            refuse(dberr::ConversionError, f);
        }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        const double d = numberFor(f, v);
        // Halves go to the even neighbour, as every integer conversion of the program does.
        const double r = std::nearbyint(d);
        const double lo = f.type == FieldType::Byte ? 0 : f.type == FieldType::Integer ? -32768 : -2147483648.0;
        const double hi = f.type == FieldType::Byte ? 255 : f.type == FieldType::Integer ? 32767 : 2147483647.0;
        if (!(r >= lo && r <= hi))
            refuse(dberr::NumericOverflow, f);
        return int(r);
    }
    case FieldType::Single: {
        const double d = numberFor(f, v);
        if (!(std::fabs(d) <= FLT_MAX))
            refuse(dberr::NumericOverflow, f);
        return float(d);
    }
    case FieldType::Double: {
        const double d = numberFor(f, v);
        if (!std::isfinite(d))
            refuse(dberr::NumericOverflow, f);
        return d;
    }
    case FieldType::Currency: {
        if (v.userType() == qMetaTypeId<Currency>())
            return v;
        try {
            return QVariant::fromValue(Currency::fromDouble(numberFor(f, v)));
        } catch (const VbError& e) {
            if (e.number() == dberr::ConversionError)
                throw;
            refuse(dberr::NumericOverflow, f);
        }
    }
    case FieldType::Date: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            for (const char* fmt : {"yyyy/M/d H:m:s", "yyyy/M/d", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
                const QDateTime dt = QDateTime::fromString(t, QLatin1String(fmt));
                if (dt.isValid())
                    return dt;
            }
            const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
            if (iso.isValid())
                return iso;
            if (!IsNumeric(v))
                refuse(dberr::ConversionError, f);
        }
        // A number counts days from the serial-date epoch, with the time as the fraction.
        const double days = numberFor(f, v);
        return kOleEpoch.addMSecs(qint64(std::llround(days * 86400000.0)));
    }
    case FieldType::None: break;
    }
    return v;
}

void bindValue(sqlite3_stmt* stmt, int position, const QVariant& v) {
    static const char kEmpty[] = "";
    if (isNullValue(v)) {
        sqlite3_bind_null(stmt, position);
        return;
    }
    // The types a recordset stores, read in place.
    switch (typeOf(v)) {
    case QMetaType::Int: sqlite3_bind_int(stmt, position, *static_cast<const int*>(v.constData())); return;
    case QMetaType::Double: sqlite3_bind_double(stmt, position, *static_cast<const double*>(v.constData())); return;
    case QMetaType::QString: {
        const QByteArray utf8 = static_cast<const QString*>(v.constData())->toUtf8();
        sqlite3_bind_text(stmt, position, utf8.isEmpty() ? kEmpty : utf8.constData(), int(utf8.size()),
                          SQLITE_TRANSIENT);
        return;
    }
    default: break;
    }
    if (isIntegerTypeId(v.typeId())) {
        sqlite3_bind_int64(stmt, position, v.toLongLong());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: sqlite3_bind_int(stmt, position, v.toBool() ? 1 : 0); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(stmt, position, v.toDouble()); return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, position, b.isEmpty() ? kEmpty : b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDate:
        sqlite3_bind_text(stmt, position, v.toDate().toString(Qt::ISODate).toUtf8().constData(), -1, SQLITE_TRANSIENT);
        return;
    case QMetaType::QDateTime:
        sqlite3_bind_text(stmt, position,
                          v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        return;
    default: break;
    }
    if (v.userType() == qMetaTypeId<Currency>()) {
        sqlite3_bind_double(stmt, position, v.value<Currency>().toDouble());
        return;
    }
    const QByteArray utf8 = v.toString().toUtf8();
    sqlite3_bind_text(stmt, position, utf8.isEmpty() ? kEmpty : utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QVariant readColumn(sqlite3_stmt* stmt, int column, FieldType type) {
    return readValue(sqlite3_column_value(stmt, column), type);
}

namespace {

// What a value of the file reads as for its field, handed to `make` as what the QVariant is
// built from: readValue builds one to answer, appendValue builds it in place at a row's end.
template <class Make>
[[gnu::always_inline]] inline auto convertValue(sqlite3_value* value, FieldType type, TextPool* pool, Make&& make) {
    const int storage = sqlite3_value_type(value);
    if (storage == SQLITE_NULL)
        return make(Null());
    auto text = [&]() __attribute__((always_inline)) {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int size = sqlite3_value_bytes(value);
        return pool ? make(pool->text(bytes, size)) : make(QString::fromUtf8(bytes, size));
    };
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: return text();
    case FieldType::Boolean: return make(sqlite3_value_int64(value) != 0);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        // Read as the file holds it, below: a number beyond the field's range (a file written
        // elsewhere) is never narrowed into it, and a write of it is refused by the field.
        break;
    case FieldType::Single:
        if (storage != SQLITE_TEXT && storage != SQLITE_BLOB)
            return make(float(sqlite3_value_double(value)));
        break;
    case FieldType::Double:
        if (storage != SQLITE_TEXT && storage != SQLITE_BLOB)
            return make(sqlite3_value_double(value));
        break;
    case FieldType::Currency:
        if (storage != SQLITE_TEXT && storage != SQLITE_BLOB)
            return make(QVariant::fromValue(Currency::fromDouble(sqlite3_value_double(value))));
        break;
    case FieldType::Date:
        if (storage == SQLITE_TEXT) {
            const QString written =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
            QDateTime dt = QDateTime::fromString(written, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid())
                return make(std::move(dt));
        }
        break;
    case FieldType::None: break;
    }
    // What the file holds, for expressions and values a field did not convert.
    switch (storage) {
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(value);
        if (i >= INT_MIN && i <= INT_MAX)
            return make(int(i));
        return make(i);
    }
    case SQLITE_FLOAT: return make(sqlite3_value_double(value));
    case SQLITE_BLOB:
        return make(QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)));
    default: return text();
    }
}

}  // namespace

QVariant readValue(sqlite3_value* value, FieldType type, TextPool* pool) {
    return convertValue(value, type, pool, [](auto&& v) { return QVariant(std::forward<decltype(v)>(v)); });
}

void appendRowValues(std::vector<QVariant>& row, sqlite3_stmt* stmt, const std::vector<FieldDef>& fields,
                     TextPool* pool) {
    const int columns = sqlite3_column_count(stmt);
    row.reserve(row.size() + size_t(columns));
    for (int i = 0; i < columns; ++i)
        convertValue(sqlite3_column_value(stmt, i), fields[size_t(i)].type, pool,
                     [&row](auto&& v) { row.emplace_back(std::forward<decltype(v)>(v)); });
}

// ---------------------------------------------------------------------------------------------
// The connection

DbConnection::~DbConnection() {
    close();
}

namespace {
// SQLite counts every allocation it makes under a lock of the whole process, for figures nothing
// here asks for (sqlite3_memory_used, a soft heap limit): a small write makes dozens. Set before
// SQLite first initializes, as such a setting must be; a process that had SQLite initialized
// earlier keeps the count, and nothing else differs.
[[maybe_unused]] const int g_allocationsUncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
// After that setting: nothing a connection of the program opens waits on a named pipe put under a
// journal's name.
[[maybe_unused]] const bool g_opensNeverWait = (sqliteOpensNothingThatWaits(), true);

// Table definitions change only through DDL, which bumps this counter; each connection drops
// its cached definitions when it sees a new value. (Schema changes made by another process
// while a connection is open are not seen; the program changes schemas only while converting
// a database it has just opened.)
std::atomic<quint64> g_schemaEpoch{1};
}  // namespace

void DbConnection::schemaChanged() {
    ++g_schemaEpoch;
}

void DbConnection::transactionLost(const VbError& cause) {
    if (!transactionLostBy)
        transactionLostBy = cause;
    // The rollback undid rows the change hook never heard of, and any table definition change.
    forgetLargestKeys();
    schemaChanged();
}

void DbConnection::close() {
    reopeningFailedBy.reset();
    if (!db)
        return;
    for (CachedStatement* cached : std::as_const(statements)) {
        sqlite3_finalize(cached->stmt);
        delete cached;
    }
    statements.clear();
    dropPage1Steps(false);
    dropControlStatements();
    sqlite3_finalize(std::exchange(rowTriggerTable, nullptr));
    sqlite3_close_v2(db);
    db = nullptr;
    identity.reset();
    forgetState();
}

void DbConnection::forgetState() {
    mainReadOnly = -1;
    rowChangeFunctionMade = false;
    page1BeforeRowChanges = false;
    forgetRowTriggers();
    page1StepFailedBy.reset();
    forgetLastStatement();
    dropPage1Steps(false);
    weighingRowChanges = false;
    transactionChanged = false;
    changedBeforeSavepoints.clear();
    tables.clear();
    lastTable.reset();
    lastTableAsked.clear();
    largestKeys.clear();
    transactionLevel = 0;
    transactionLostBy.reset();
    route.reset();
}

const QByteArray& DbConnection::encodedName() const {
    // The path looked at before every transaction is the same text from one to the next: its bytes
    // are made again only when the connection is given another path.
    if (encodedFrom.constData() != name.constData() || encodedFrom.size() != name.size() || encodedFrom.isNull()) {
        encodedFrom = name;
        encoded = QFile::encodeName(name);
    }
    return encoded;
}

std::optional<FileIdentity> DbConnection::identityOfPath() const {
    const std::optional<FileState> state = fileStateOf(encodedName().constData());
    if (!state)
        return std::nullopt;
    return FileIdentity{state->device, state->inode};
}

bool DbConnection::mainIsReadOnly() {
    if (mainReadOnly < 0)
        mainReadOnly = sqlite3_db_readonly(handle(), "main") == 1 ? 1 : 0;
    return mainReadOnly == 1;
}

void DbConnection::noteFileIdentity() {
    identity = identityOfPath();
}

bool DbConnection::pathNamesItsFile() const {
    // The identity noted is the file SQLite holds (the opening made sure of it), with its device:
    // SQLite's own test (SQLITE_FCNTL_HAS_MOVED) compares the inode alone, and another stick at the
    // same mount point may hold a file of the same inode number. One look at the path, before
    // every statement that may take a first lock.
    return db && identity && identityOfPath() == identity;
}

void DbConnection::keepViewOfFile() {
    // A connection being opened has no view yet: its opening makes sure of it as it ends.
    if (!db || !identity || exclusive || route || statementsInUse > 0 || transactionLevel > 0 || !expectedSchema.isEmpty() ||
        !sqlite3_get_autocommit(db))
        return;
    if (!pathNamesItsFile() || std::exchange(logModeSinceOpened, false))
        openConnectionAnew(*this);
}

int DbConnection::stepJudged(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    // A write-ahead log put beside the file since it was opened (WriteAheadLog.h): another program
    // that put the file in that mode is using it now; a new opening judges what stands.
    if ((rc & 0xff) == SQLITE_CANTOPEN && !readOnly && walStandsBeside(name)) {
        sqlite3_reset(stmt);
        throw fileInUseError(name);
    }
    // Put in that mode and left by it (no log stands): SQLite cannot read the file on this
    // connection, which makes no log; a new opening reads it as every opening reads such a file.
    if ((rc & 0xff) == SQLITE_CANTOPEN && headerInWriteAheadLogMode(db)) {
        sqlite3_reset(stmt);
        logModeSinceOpened = true;
        throw logModeWhileOpenError(name);
    }
    for (int judgement = 1; (rc & 0xff) == SQLITE_CANTOPEN && !readOnly; ++judgement) {
        // A file that cannot be opened otherwise (a temporary one) is said as it is.
        const QByteArray journal = journalSqliteUses(db);
        if (journal.isEmpty() || ::access(journal.constData(), F_OK) != 0)
            break;
        sqlite3_reset(stmt);
        // The journal beside the path is another file's, judged by this one it would be set aside.
        if (!pathNamesItsFile())
            throw movedWhileOpenError(name);
        if (judgement > kJudgements)
            throw fileInUseError(name);
        bool refused = false;
        {
            const JudgedPlayBack playBack(journal);
            judgeJournal(db, name, JournalCheck::Opening);
            rc = sqlite3_step(stmt);
            refused = playBack.refused;
            if (playBack.endingFailure != 0) {
                sqlite3_reset(stmt);
                throw playBackEndingError(name, playBack.endingFailure);
            }
        }
        // A play-back the judgement refused (a journal changed once SQLite read on) has ended the
        // file as the judged journal would have left it and set the changed journal aside, told,
        // or played nothing: the statement that met it failed on a read of no disk's fault, and
        // runs again on the file as it stands now (what stands beside it judged anew).
        if (refused && rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_reset(stmt);
            rc = sqlite3_step(stmt);
        }
    }
    return rc;
}

// ---------------------------------------------------------------------------------------------
// Write transactions: page 1 first
//
// Every write of the program journals page 1 of each file it writes before any other page, so
// that every journal it leaves holds page 1 and a journal without it is none of the program's
// (JournalImage.h sets such a journal aside): a journal's image of page 1 is what tells whose it
// is and how old. SQLite journals page 1 only as it first changes it, which for most writes is
// their commit (the change counter), and a connection in exclusive locking mode, once it has
// committed, does not write page 1 for the counter alone: a write there that changes nothing
// else on page 1 (no page added or freed, no table made) leaves page 1 and its counter as they
// were. Wherever a commit writes page 1, in that mode too, the counter moves on. Either way a kill
// before SQLite came to page 1 would leave a journal that cannot tell whose it is.
// So the first write of each transaction (a statement SQLite does not count as read-only) first
// rewrites each file's user version (offset 60 of page 1) with the value it holds: SQLite writes
// the page whatever the value, and so journals it before anything else the transaction changes,
// however its cache spills, in exclusive locking mode too. The file comes out of the commit as it
// would without it. A transaction of reads alone writes nothing; one whose write statements
// change nothing (an UPDATE or DELETE that finds no row, an UPDATE that gives every row the values
// it holds) would commit page 1 as it stood, its change counter moved: it ends rolled back
// instead, and its files keep their bytes and their times.

void DbConnection::beginWriteTransaction() {
    // A write of the file alone runs none of the page-1 triggers a write across files left on it
    // (each would run for every row it changes).
    if (!rowTriggerNames.empty() && !page1BeforeRowChanges && sqlite3_get_autocommit(handle()))
        dropRowChangeTriggers();
    runControl(Begin, name);
    ++writeTransactions;
    page1Journaled = false;
    transactionChanged = false;
    changedBeforeSavepoints.clear();
    weighRowChanges();
}

void DbConnection::weighRowChanges() {
    // Row changes are weighed by their values before they are made, until one changes a value.
    if (weighingRowChanges)
        return;
    sqlite3_preupdate_hook(
        handle(),
        [](void* self, sqlite3* h, int operation, const char*, const char*, sqlite3_int64 keyBefore,
           sqlite3_int64 keyAfter) {
            Q_UNUSED(h);
            static_cast<DbConnection*>(self)->rowAboutToChange(operation, keyBefore, keyAfter);
        },
        this);
    weighingRowChanges = true;
}

void DbConnection::savepointRolledBack() {
    if (changedBeforeSavepoints.empty())
        return;
    transactionChanged = changedBeforeSavepoints.back() != 0;
    changedBeforeSavepoints.pop_back();
    // The change that stopped the weighing is undone: what comes next is weighed again.
    if (!transactionChanged)
        weighRowChanges();
}

void DbConnection::stopWeighingRowChanges() {
    if (!weighingRowChanges || !db)
        return;
    sqlite3_preupdate_hook(db, nullptr, nullptr);
    weighingRowChanges = false;
}

void DbConnection::endTransaction(const QString& file) {
    runControl(transactionChanged ? Commit : Rollback, file);
}

void DbConnection::rollbackTransaction(const QString& file) {
    runControl(Rollback, file);
}

void DbConnection::runControl(Control which, const QString& file) {
    // Nothing of a nest SQLite has ended runs but its rollback (as StatementUse refuses it).
    if (transactionLevel > 0 && transactionLostBy && which != Rollback)
        throw *transactionLostBy;
    sqlite3* h = handle();
    sqlite3_stmt*& stmt = controlStatements[which];
    if (!stmt) {
        static const char* const texts[ControlCount] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};
        const int rc = sqlite3_prepare_v3(h, texts[which], -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK)
            throwSqliteError(h, rc, file);
    }
    stepHeldStatement(stmt, file);
    if (which != Begin)
        settleUserVersions();
}

void DbConnection::dropControlStatements() {
    for (sqlite3_stmt*& stmt : controlStatements) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
}

namespace {
// Whether two values are stored alike: the same type and the same bytes (a double to the bit, a
// text byte for byte, whatever its collation says).
bool storedAlike(sqlite3_value* a, sqlite3_value* b) {
    const int type = sqlite3_value_type(a);
    if (type != sqlite3_value_type(b))
        return false;
    switch (type) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER: return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(a);
        const double y = sqlite3_value_double(b);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: {
        // A text's bytes as they stand, in the file's encoding: asked as a text, a value read from
        // a row would first be copied to be given its terminating NUL. (Two texts in different
        // encodings compare unlike, and their write is kept.)
        const void* bytesA = sqlite3_value_blob(a);
        const void* bytesB = sqlite3_value_blob(b);
        const int size = sqlite3_value_bytes(a);
        return size == sqlite3_value_bytes(b) && (size == 0 || std::memcmp(bytesA, bytesB, size_t(size)) == 0);
    }
    }
}
}  // namespace

void DbConnection::rowAboutToChange(int operation, qint64 keyBefore, qint64 keyAfter) {
    ++rowEventsCount;
    if (transactionChanged)
        return;
    if (operation != SQLITE_UPDATE || keyBefore != keyAfter) {
        transactionChanged = true;
        return;
    }
    sqlite3* h = db;
    // From the last column back: the first is the key as a rule (whose change the row ids tell
    // where it is the row id), and what an update changes mostly stands after it.
    for (int i = sqlite3_preupdate_count(h) - 1; i >= 0; --i) {
        sqlite3_value* before = nullptr;
        sqlite3_value* after = nullptr;
        if (sqlite3_preupdate_old(h, i, &before) != SQLITE_OK || sqlite3_preupdate_new(h, i, &after) != SQLITE_OK ||
            !before || !after || !storedAlike(before, after)) {
            transactionChanged = true;
            return;
        }
    }
}

DbConnection::Page1Step& DbConnection::page1StepFor(const char* schema) {
    for (Page1Step& step : page1Steps) {
        if (std::strcmp(step.schema.constData(), schema) == 0)
            return step;
    }
    Page1Step step;
    step.schema = schema;
    // A failure (a full disk) concerns the file written, attached or not.
    step.file = std::strcmp(schema, "main") == 0 ? name : QString::fromUtf8(sqlite3_db_filename(db, schema));
    // Fixed while the file stays open (or attached) on the connection, as the step is kept.
    step.readOnly = sqlite3_db_readonly(db, schema) != 0;
    page1Steps.push_back(std::move(step));
    return page1Steps.back();
}

void DbConnection::dropPage1Steps(bool attachedOnly) {
    std::erase_if(page1Steps, [attachedOnly](Page1Step& step) {
        if (attachedOnly && step.schema == "main")
            return false;
        sqlite3_finalize(step.read);
        sqlite3_finalize(step.write);
        return true;
    });
}

namespace {
sqlite3_stmt* preparePage1Statement(sqlite3* h, const QByteArray& sql, const QString& file) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(h, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        throwSqliteError(h, rc, file);
    return stmt;
}
}  // namespace

namespace {
// "PRAGMA " before a pragma of the file of the schema: the main file's unqualified (a pragma of
// the file's header names no other), the shorter text SQLite parses anew at every transaction.
QByteArray pragmaOf(const QByteArray& schema) {
    return schema == "main" ? QByteArray("PRAGMA ") : "PRAGMA " + quoteIdentifier(QString::fromUtf8(schema)).toUtf8() + '.';
}

// SQLite's count of the changes its connection has seen of the schema's file, its own and other
// connections' (told as the transaction's lock is taken); nullopt where it tells none.
std::optional<unsigned int> dataVersionOf(sqlite3* h, const char* schema) {
    unsigned int version = 0;
    if (sqlite3_file_control(h, schema, SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return version;
}
}  // namespace

qint64 DbConnection::userVersion(Page1Step& step) {
    // Read where the file may have changed since it was last read: a write of another connection,
    // or a statement of this one that may have set it (forgetUserVersions).
    const std::optional<unsigned int> dataVersion = dataVersionOf(db, step.schema.constData());
    if (step.versionKnown && dataVersion && *dataVersion == step.dataVersion)
        return step.version;
    if (!step.read)
        step.read = preparePage1Statement(db, pragmaOf(step.schema) + "user_version", step.file);
    qint64 version = 0;
    stepHeldStatement(step.read, step.file, &version);
    step.version = version;
    step.versionKnown = dataVersion.has_value();
    step.dataVersion = dataVersion.value_or(0);
    return version;
}

void DbConnection::forgetUserVersions() {
    for (Page1Step& step : page1Steps)
        step.versionKnown = false;
}

void DbConnection::settleUserVersions() {
    for (Page1Step& step : page1Steps) {
        if (!step.versionKnown)
            continue;
        const std::optional<unsigned int> dataVersion = dataVersionOf(db, step.schema.constData());
        step.versionKnown = dataVersion.has_value();
        step.dataVersion = dataVersion.value_or(0);
    }
}

bool DbConnection::stepHeldStatement(sqlite3_stmt* stmt, const QString& file, qint64* column) {
    // Outside a transaction (its BEGIN) it takes the connection's first lock.
    const int rc = transactionLevel == 0 && sqlite3_get_autocommit(db) ? stepJudged(stmt) : sqlite3_step(stmt);
    if (rc == SQLITE_ROW && column)
        *column = sqlite3_column_int64(stmt, 0);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        sqlite3_reset(stmt);
        return rc == SQLITE_ROW;
    }
    // As a failed statement of the transaction: its error read before the reset clears it. A
    // connection that only reads meets a journal a kill left as StatementUse::step says.
    VbError error = rc == SQLITE_READONLY_ROLLBACK && readOnly ? journalUnplayedByAReaderError(file)
                                                                : sqliteError(db, rc, file);
    sqlite3_reset(stmt);
    forgetLargestKeys();
    if (transactionLevel > 0 && sqlite3_get_autocommit(db))
        transactionLost(error);
    throw error;
}

void DbConnection::journalPage1First(const char* only) {
    sqlite3* h = handle();
    // The authorizer of a write across files holds each statement to one file; these reach each.
    const QByteArray expected = std::exchange(expectedSchema, QByteArray());
    // Its own writes are the transaction's first, and change nothing of the files.
    if (!only)
        page1Journaled = true;
    try {
        for (int i = 0; const char* schema = sqlite3_db_name(h, i); ++i) {
            // The temporary schema is no file of the user's; a file that cannot be written gets no
            // journal.
            if ((only && std::strcmp(schema, only) != 0) || std::strcmp(schema, "temp") == 0)
                continue;
            Page1Step& step = page1StepFor(schema);
            if (step.readOnly || step.journaledIn == writeTransactions)
                continue;
            const qint64 version = userVersion(step);
            // SQLite prepares a pragma that sets a value again each time it runs it, from its text:
            // kept, it costs no more than that.
            if (!step.write || version != step.writtenVersion) {
                const QByteArray text = pragmaOf(step.schema) + "user_version=" + QByteArray::number(version);
                sqlite3_stmt* write = preparePage1Statement(h, text, step.file);
                sqlite3_finalize(step.write);
                step.write = write;
                step.writtenVersion = version;
            }
            stepHeldStatement(step.write, step.file);
            step.journaledIn = writeTransactions;
        }
    } catch (...) {
        expectedSchema = expected;
        page1Journaled = false;
        throw;
    }
    expectedSchema = expected;
}

namespace {
// Called by the triggers rowChangesCovered makes, before a row of the schema named changes.
void beforeRowChange(sqlite3_context* context, int count, sqlite3_value** values) {
    auto* host = static_cast<DbConnection*>(sqlite3_user_data(context));
    const char* schema = count == 1 ? reinterpret_cast<const char*>(sqlite3_value_text(values[0])) : nullptr;
    if (!schema || !host->page1BeforeRowChanges) {
        sqlite3_result_null(context);
        return;
    }
    try {
        host->journalPage1First(schema);
        sqlite3_result_null(context);
    } catch (const VbError& e) {
        host->page1StepFailedBy = e;
        sqlite3_result_error(context, "page 1 not journaled", -1);
    } catch (...) {
        host->page1StepFailedBy = VbError(dberr::Generic, host->name);
        sqlite3_result_error(context, "page 1 not journaled", -1);
    }
}

// The trigger of a row change: "pel_page1_<action>_<schema>_<table>" (names ignore letter case,
// as tables' do), and its key among those standing.
QByteArray rowTriggerName(const DbConnection::RowWriteSeen& write) {
    return "pel_page1_" + QByteArray::number(write.action) + '_' + write.schema + '_' + write.table;
}
QByteArray rowTriggerKey(const DbConnection::RowWriteSeen& write) {
    return rowTriggerName(write).toUpper();
}
QByteArray quotedUtf8(const QByteArray& name) {
    return quoteIdentifier(QString::fromUtf8(name)).toUtf8();
}
const char* rowChangeEvent(int action) {
    return action == SQLITE_INSERT ? "INSERT" : action == SQLITE_UPDATE ? "UPDATE" : "DELETE";
}
// Whether the trigger name (or key) is of a table of the schema.
bool ofSchema(const QByteArray& name, const QByteArray& schema) {
    for (int action : {SQLITE_INSERT, SQLITE_UPDATE, SQLITE_DELETE}) {
        const QByteArray prefix = rowTriggerName({schema, QByteArray(), action});
        if (name.size() > prefix.size() && qstrnicmp(name.constData(), prefix.constData(), prefix.size()) == 0)
            return true;
    }
    return false;
}

}  // namespace

bool DbConnection::armRowChangeTriggers() {
    sqlite3* h = handle();
    if (!rowChangeFunctionMade) {
        if (sqlite3_create_function_v2(h, "pel_before_row_change", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this,
                                       beforeRowChange, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        rowChangeFunctionMade = true;
    }
    page1BeforeRowChanges = true;
    return true;
}

void DbConnection::disarmRowChangeTriggers(const QString& attachedSchema) {
    page1BeforeRowChanges = false;
    page1StepFailedBy.reset();
    if (attachedSchema.isEmpty() || !db)
        return;
    // The attached file goes: its triggers would stand for nothing once it is detached (SQLite
    // would put them on tables of the temporary schema).
    const QByteArray schema = attachedSchema.toUtf8();
    dropRowChangeTriggers(schema);
    untriggerable.removeIf([&schema](const QByteArray& key) { return ofSchema(key, schema); });
}

void DbConnection::dropRowChangeTriggers(const QByteArray& schema) {
    // By the names they were made under, whatever tables they now stand on (a name is never
    // changed); one a rollback took away already is no change.
    const QByteArray expected = std::exchange(expectedSchema, QByteArray());
    std::erase_if(rowTriggerNames, [&](const QByteArray& name) {
        if (!schema.isEmpty() && !ofSchema(name, schema))
            return false;
        const QByteArray sql = "DROP TRIGGER IF EXISTS temp." + quotedUtf8(name);
        // One that could not be dropped (no memory) is dropped at the next write of the file
        // alone; left standing, it only costs its running, disarmed.
        return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    });
    expectedSchema = expected;
}

bool DbConnection::isModuleTable(const char* schema, const char* table) const {
    for (const auto& [vtabSchema, vtab] : virtualTables) {
        if (qstricmp(schema, vtabSchema.constData()) == 0 && qstrnicmp(table, vtab.constData(), vtab.size()) == 0 &&
            table[vtab.size()] == '_')
            return true;
    }
    return false;
}

void DbConnection::forgetRowTriggers() {
    rowTriggerNames.clear();
    untriggerable.clear();
}

bool DbConnection::rowTriggerFor(const RowWriteSeen& write) {
    // A view or a virtual table stays one while the table definitions stand.
    if (untriggerableEpoch != g_schemaEpoch) {
        untriggerable.clear();
        untriggerableEpoch = g_schemaEpoch;
    }
    const QByteArray key = rowTriggerKey(write);
    if (untriggerable.contains(key))
        return false;
    // Only a table of the file's own rows: a virtual table's store is written by its module
    // (through statements of its own, which would run the trigger inside the trigger), and the
    // statement that writes the virtual table is journaled first as a whole. SQLite refuses such
    // a trigger on a view, a virtual table and a table of its own.
    sqlite3* h = handle();
    if (isModuleTable(write.schema.constData(), write.table.constData())) {
        untriggerable.insert(key);
        return false;
    }
    // The authorizer of a write across files holds statements to one file; these are the
    // connection's own.
    const QByteArray expected = std::exchange(expectedSchema, QByteArray());
    const auto restore = qScopeGuard([&] { expectedSchema = expected; });
    // Whether the trigger stands, and on which table, is asked of the temporary schema itself:
    // what SQL did since it was made (a rollback to a save point, a table renamed, dropped or made
    // anew) is in nothing else.
    const QByteArray name = rowTriggerName(write);
    if (!rowTriggerTable &&
        sqlite3_prepare_v3(h, "SELECT tbl_name FROM temp.sqlite_master WHERE type = 'trigger' AND name = ?1 COLLATE NOCASE", -1,
                           SQLITE_PREPARE_PERSISTENT, &rowTriggerTable, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(rowTriggerTable, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    int rc = sqlite3_step(rowTriggerTable);
    const bool stands = rc == SQLITE_ROW;
    const bool onTheTable =
        stands && sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(rowTriggerTable, 0)),
                                  write.table.constData()) == 0;
    rc = sqlite3_reset(rowTriggerTable);
    sqlite3_clear_bindings(rowTriggerTable);
    if (rc != SQLITE_OK)
        return false;
    if (onTheTable)
        return true;
    // One moved to another table along with it gives its name to the table's own.
    if (stands &&
        sqlite3_exec(h, ("DROP TRIGGER temp." + quotedUtf8(name)).constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    const QByteArray sql = "CREATE TEMP TRIGGER " + quotedUtf8(name) + " BEFORE " + rowChangeEvent(write.action) +
                           " ON " + quotedUtf8(write.schema) + '.' + quotedUtf8(write.table) +
                           " BEGIN SELECT pel_before_row_change('" + QByteArray(write.schema).replace('\'', "''") +
                           "'); END";
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        untriggerable.insert(key);
        return false;
    }
    if (std::find(rowTriggerNames.begin(), rowTriggerNames.end(), name) == rowTriggerNames.end())
        rowTriggerNames.push_back(name);
    return true;
}

bool DbConnection::rowChangesCovered(sqlite3_stmt* stmt, CachedStatement* slot) {
    std::vector<RowWriteSeen> learnt;
    const std::vector<RowWriteSeen>* writes = slot && slot->rowWritesKnown ? &slot->rowWrites : nullptr;
    if (!writes) {
        // Prepared once more, for what the authorizer tells of it: the statement in hand may have
        // been prepared before this write (when no authorizer listened).
        std::vector<RowWriteSeen>& into = slot ? slot->rowWrites : learnt;
        into.clear();
        sqlite3_stmt* again = nullptr;
        recordingRowWrites = &into;
        const int rc = sqlite3_prepare_v3(handle(), sqlite3_sql(stmt), -1, 0, &again, nullptr);
        recordingRowWrites = nullptr;
        sqlite3_finalize(again);
        if (rc != SQLITE_OK)
            return false;
        if (slot)
            slot->rowWritesKnown = true;
        writes = &into;
    }
    // A statement of rows that names no table of a file is not known to write none.
    if (writes->empty())
        return false;
    for (const RowWriteSeen& write : *writes) {
        if (!rowTriggerFor(write))
            return false;
    }
    return true;
}

namespace {

// The text past its blanks.
const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\f' || *p == '\v')
        ++p;
    return p;
}
// The text past its blanks and its first word, when that is the word given (letter case aside,
// ending where no letter, digit or underscore follows); null when it is not.
const char* pastWord(const char* p, const char* word) {
    p = skipBlanks(p);
    const size_t n = std::strlen(word);
    if (sqlite3_strnicmp(p, word, int(n)) != 0)
        return nullptr;
    const char c = p[n];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
        return nullptr;
    return p + n;
}

// Whether the pragma (the text after PRAGMA) asks or sets the journal's mode or checkpoints a log,
// its schema named before it or not.
bool pragmaWritesNoPage(const char* p) {
    p = skipBlanks(p);
    const char* name = p;
    while (*p && *p != '.' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '\f' && *p != '\v')
        ++p;
    const char* afterSchema = skipBlanks(p);
    if (*afterSchema == '.')
        name = afterSchema + 1;
    return pastWord(name, "journal_mode") || pastWord(name, "wal_checkpoint");
}

}  // namespace

StatementWrites statementWrites(sqlite3_stmt* stmt) {
    if (sqlite3_stmt_readonly(stmt))
        return StatementWrites::Nothing;
    const char* sql = sqlite3_sql(stmt);
    if (!sql)
        return StatementWrites::File;
    if (pastWord(sql, "BEGIN") || pastWord(sql, "VACUUM"))
        return StatementWrites::Nothing;
    if (const char* pragma = pastWord(sql, "PRAGMA"))
        return pragmaWritesNoPage(pragma) ? StatementWrites::Nothing : StatementWrites::File;
    for (const char* word : {"INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"}) {
        if (pastWord(sql, word))
            return StatementWrites::Rows;
    }
    return StatementWrites::File;
}

bool writesAPage(sqlite3_stmt* stmt) {
    return statementWrites(stmt) != StatementWrites::Nothing;
}

sqlite3* DbConnection::handle() const {
    if (!db && reopeningFailedBy)
        throw *reopeningFailedBy;
    if (!db)
        throwDbError(dberr::ObjectInvalid);
    return db;
}

namespace {
// Keys of statements meant for an attached file start with this, then the schema.
constexpr QChar kAttachedKey(u'\x1f');
}  // namespace

sqlite3_stmt* DbConnection::acquire(const QString& sql, CachedStatement** slot) {
    if (!route && db) {
        // A statement asked for again by the very text it was last asked by.
        if (CachedStatement* cached = recentStatement(sql); cached && !cached->busy) {
            cached->busy = true;
            *slot = cached;
            return cached->stmt;
        }
    }
    handle();
    if (!route)
        return acquireHere(sql, sql, QStringLiteral("main"), slot);
    if (schema == QLatin1String("main"))
        return route->acquireHere(sql, sql, schema, slot);
    return route->acquireHere(kAttachedKey + schema + kAttachedKey + sql, sql, schema, slot);
}

sqlite3_stmt* DbConnection::acquireHere(const QString& key, const QString& text, const QString& schemaFor,
                                        CachedStatement** slot) {
    sqlite3* h = handle();
    CachedStatement* cached = recentStatement(key);
    if (!cached) {
        cached = statements.value(key, nullptr);
        if (cached && !key.isDetached())  // a text held elsewhere too may be asked by again
            rememberStatement(key, cached);
    }
    if (cached && !cached->busy) {
        cached->busy = true;
        *slot = cached;
        return cached->stmt;
    }
    const QString sql = schemaFor == QLatin1String("main") ? text : qualifySharedNames(text, schemaFor, sharedNames);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // In a write across files, what the statement writes rows of is told as it is prepared.
    std::vector<RowWriteSeen> rowWrites;
    if (!expectedSchema.isEmpty()) {
        expectedSchema = schemaFor.toUtf8();
        recordingRowWrites = &rowWrites;
    }
    const int rc = sqlite3_prepare_v3(h, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    recordingRowWrites = nullptr;
    if (rc != SQLITE_OK)
        throwSqliteError(h, rc, this->name);
    if (!stmt)
        throwDbError(dberr::SyntaxError, QStringLiteral("empty statement"));
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            sqlite3_finalize(stmt);
            throwDbError(dberr::SyntaxError, QStringLiteral("one statement at a time"));
        }
    }
    if (cached) {  // the cached one is in use: this one lives for one use
        *slot = nullptr;
        return stmt;
    }
    // Statements are bound, never built from values, so their texts are few; the cap guards
    // against a caller that builds them anyway.
    if (statements.size() >= 512) {
        forgetLastStatement();
        for (auto it = statements.begin(); it != statements.end();) {
            if ((*it)->busy) {
                ++it;
            } else {
                sqlite3_finalize((*it)->stmt);
                delete *it;
                it = statements.erase(it);
            }
        }
    }
    cached = new CachedStatement{stmt, true, 0, {}, {}, !expectedSchema.isEmpty(), std::move(rowWrites)};
    statements.insert(key, cached);
    *slot = cached;
    return stmt;
}

DbConnection::CachedStatement* DbConnection::recentStatement(const QString& key) const {
    const QChar* const at = key.constData();
    const qsizetype size = key.size();
    for (const RecentStatement& recent : recentStatements) {
        if (recent.at == at && recent.size == size && recent.cached)
            return recent.cached;
    }
    return nullptr;
}

void DbConnection::rememberStatement(const QString& key, CachedStatement* cached) {
    RecentStatement& recent = recentStatements[nextRecent];
    nextRecent = (nextRecent + 1) % kRecentStatements;
    recent.key = key;
    recent.at = recent.key.constData();
    recent.size = recent.key.size();
    recent.cached = cached;
}

void DbConnection::dropAttachedStatements() {
    forgetLastStatement();
    dropPage1Steps(true);
    for (auto it = statements.begin(); it != statements.end();) {
        if (it.key().startsWith(kAttachedKey) && !(*it)->busy) {
            sqlite3_finalize((*it)->stmt);
            delete *it;
            it = statements.erase(it);
        } else {
            ++it;
        }
    }
}

void DbConnection::release(sqlite3_stmt* stmt, CachedStatement* slot) {
    if (!slot) {
        sqlite3_finalize(stmt);
        return;
    }
    // The bindings stay: every use binds each of the statement's parameters before it steps
    // (StatementUse refuses any other count), and the texts they point to live in the slot.
    sqlite3_reset(stmt);
    slot->busy = false;
}

const std::shared_ptr<TableInfo>& DbConnection::tableInfo(const QString& table) {
    handle();
    const quint64 epoch = g_schemaEpoch;
    if (epoch != schemaEpoch) {
        tables.clear();
        lastTable.reset();
        lastTableAsked.clear();
        schemaEpoch = epoch;
    }
    if (lastTable && table.constData() == lastTableAsked.constData() && table.size() == lastTableAsked.size())
        return lastTable;
    auto it = tables.constFind(table);
    if (it != tables.constEnd() && !table.isDetached()) {
        lastTableAsked = table;
        lastTable = *it;
    }
    if (it == tables.constEnd())
        it = tables.constFind(table.trimmed().toUpper());
    if (it != tables.constEnd())
        return *it;
    const QString key = table.trimmed().toUpper();

    auto shared = std::make_shared<TableInfo>();
    TableInfo& info = *shared;
    QString createSql;
    {
        StatementUse q(*this,
                       QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? "
                                      "COLLATE NOCASE"),
                       {table.trimmed()});
        if (!q.step())
            throwDbError(dberr::NoSuchTable, table);
        info.name = readColumn(q.stmt(), 0, FieldType::Text).toString();
        info.quotedName = quoteIdentifier(info.name);
        createSql = readColumn(q.stmt(), 1, FieldType::Text).toString();
    }
    // The file's own schema: inside a write across files a table of the same name may stand in
    // another file of the connection.
    StatementUse cols(
        *this,
        QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteIdentifier(schemaName()), quoteIdentifier(info.name)));
    int keyColumns = 0;
    QString keyDeclaration;
    while (cols.step()) {
        const QString declaration = readColumn(cols.stmt(), 2, FieldType::Text).toString();
        FieldDef f = fieldFromDeclaration(readColumn(cols.stmt(), 1, FieldType::Text).toString(), declaration);
        const QVariant dflt = readColumn(cols.stmt(), 4, FieldType::None);
        if (!IsNull(dflt)) {
            QString t = dflt.toString();
            if (t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')) && t.size() >= 2)
                f.defaultValue = t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            else
                f.defaultValue = coerceForField(f.isNumeric() ? f : FieldDef::make(f.name, FieldType::Double), t);
        }
        f.allowZeroLength = !createSql.contains(quoteIdentifier(QStringLiteral("zls:") + f.name));
        const int keyPosition = sqlite3_column_int(cols.stmt(), 5);
        if (keyPosition > 0)
            ++keyColumns;
        if (keyPosition == 1 && f.name.compare(QLatin1String("F_CODE"), Qt::CaseInsensitive) == 0) {
            info.keyField = int(info.fields.size());
            keyDeclaration = declaration;
        }
        info.addField(f, f.name);
    }
    if (info.keyField >= 0 && keyColumns == 1 &&
        keyDeclaration.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
        // A key kept in an index of its own is no row id (a table without row ids, a descending
        // key): SQLite lists that index as the key's.
        StatementUse own(
            *this,
            QStringLiteral("PRAGMA %1.index_list(%2)").arg(quoteIdentifier(schemaName()), quoteIdentifier(info.name)));
        bool ownIndex = false;
        while (!ownIndex && own.step())
            ownIndex = readColumn(own.stmt(), 3, FieldType::Text).toString() == QLatin1String("pk");
        info.keyIsRowid = !ownIndex;
    }
    return *tables.insert(key, std::move(shared));
}

// ---------------------------------------------------------------------------------------------
// Largest keys kept through a transaction

void DbConnection::watchChanges() {
    sqlite3* h = handle();
    sqlite3_update_hook(
        h,
        [](void* self, int operation, const char* schema, const char* table, sqlite3_int64 rowid) {
            static_cast<DbConnection*>(self)->rowChanged(operation, schema, table, rowid);
        },
        this);
    sqlite3_commit_hook(
        h,
        [](void* self) {
            static_cast<DbConnection*>(self)->transactionEnded();
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        h,
        [](void* self) {
            static_cast<DbConnection*>(self)->transactionEnded();
        },
        this);
}

void DbConnection::rowChanged(int operation, const char* schema, const char* table, qint64 rowid) {
    ++rowChangesCount;
    // Keys are kept for this file's own tables; an attached file's tables of the same name are others.
    if (largestKeys.empty() || std::strcmp(schema, "main") != 0)
        return;
    // Kept for the definitions as they stood; after a definition changed they are kept no more.
    if (largestKeysEpoch != g_schemaEpoch) {
        largestKeys.clear();
        return;
    }
    for (auto it = largestKeys.begin(); it != largestKeys.end();) {
        if (sqlite3_stricmp(table, it->tableUtf8.constData()) != 0) {
            ++it;
            continue;
        }
        std::optional<qint64>& largest = it->largest;
        if (it->followsRowid && operation == SQLITE_INSERT) {
            if (!largest || rowid > *largest)
                largest = rowid;
            ++it;
        } else if (it->followsRowid && operation == SQLITE_DELETE && largest && rowid < *largest) {
            ++it;  // a smaller key went: the largest stays
        } else {
            // The largest key went, or an update may have moved a key from where it was.
            it = largestKeys.erase(it);
        }
    }
}

const std::optional<qint64>* DbConnection::keptLargestKey(const QString& table) {
    if (largestKeysEpoch != g_schemaEpoch) {
        largestKeys.clear();
        largestKeysEpoch = g_schemaEpoch;
        return nullptr;
    }
    for (const LargestKey& kept : largestKeys) {
        // The very text kept (a writer asks by the same name row after row) is the same name.
        if ((kept.table.constData() == table.constData() && kept.table.size() == table.size()) ||
            kept.table == table)
            return &kept.largest;
    }
    return nullptr;
}

void DbConnection::keepLargestKey(const QString& table, const TableInfo& info, std::optional<qint64> largest) {
    if (largestKeysEpoch != g_schemaEpoch) {
        largestKeys.clear();
        largestKeysEpoch = g_schemaEpoch;
    }
    largestKeys.push_back({table, info.name.toUtf8(), info.keyIsRowid, largest});
}

void DbConnection::statementDone(qint64 totalChangesBefore, quint64 rowChangesSeenBefore) {
    // Rows a statement changed without telling the change hook (a whole table emptied at once,
    // rows replaced on a conflict) leave the kept keys unknown.
    if (!largestKeys.empty() && db &&
        quint64(sqlite3_total_changes64(db) - totalChangesBefore) != rowChangesCount - rowChangesSeenBefore)
        largestKeys.clear();
}

// ---------------------------------------------------------------------------------------------
// Statements

namespace {

qsizetype textUnits(const QVariant& v) {
    return typeOf(v) == QMetaType::QString ? static_cast<const QString*>(v.constData())->size() : 0;
}

// The text's UTF-8 at out, exactly as QString::toUtf8 writes it (an unpaired surrogate as "?");
// answers the end. At most three bytes a code unit.
char* utf8Into(QStringView text, char* out) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    return out;
}

}  // namespace

bool sameUtf8(QStringView text, const char* utf8, int size) {
    // Three bytes at most a code unit: a text too long to be those bytes is not them.
    if (size < text.size() || (utf8 == nullptr && size > 0))
        return false;
    constexpr qsizetype kOnStack = 256;
    if (text.size() <= kOnStack) {
        char bytes[kOnStack * 3];
        const char* const end = utf8Into(text, bytes);
        return end - bytes == size && std::memcmp(bytes, utf8, size_t(size)) == 0;
    }
    std::vector<char> bytes(size_t(text.size()) * 3);
    const char* const end = utf8Into(text, bytes.data());
    return end - bytes.data() == size && std::memcmp(bytes.data(), utf8, size_t(size)) == 0;
}

StatementUse::StatementUse(DbConnection& conn, const QString& sql, const QVariantList& params) : m_conn(conn) {
    begin(sql, int(params.size()));
    qsizetype units = 0;
    for (const QVariant& v : params)
        units += textUnits(v);
    makeTextRoom(units);
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params[i]);
}

StatementUse::StatementUse(DbConnection& conn, const QString& sql, const std::vector<QVariant>& values,
                           const QByteArray& mask, const QVariant* trailing)
    : m_conn(conn) {
    // The mask read once for the count of values and their texts' room, in place.
    const char* const assigned = mask.constData();
    int count = trailing ? 1 : 0;
    qsizetype units = trailing ? textUnits(*trailing) : 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (assigned[i] == '1') {
            ++count;
            units += textUnits(values[i]);
        }
    }
    begin(sql, count);
    makeTextRoom(units);
    int position = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (assigned[i] == '1')
            bind(++position, values[i]);
    }
    if (trailing)
        bind(++position, *trailing);
}

void StatementUse::begin(const QString& sql, int given) {
    // Nothing of a nest SQLite has ended runs, least of all outside a transaction.
    DbConnection& runner = m_conn.target();
    if (runner.transactionLevel > 0 && runner.transactionLostBy)
        throw *runner.transactionLostBy;
    runner.keepViewOfFile();
    m_stmt = m_conn.acquire(sql, &m_slot);
    m_inUse.counted = &runner;
    ++runner.statementsInUse;
    m_totalChangesBefore = sqlite3_total_changes64(m_conn.db);
    m_rowChangesSeenBefore = m_conn.rowChangesSeen();
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (expected != given) {
        m_conn.release(m_stmt, m_slot);
        throwDbError(dberr::SyntaxError, QStringLiteral("%1 parameters given, %2 expected").arg(given).arg(expected));
    }
}

void StatementUse::makeTextRoom(qsizetype units) {
    if (units == 0)
        return;
    std::vector<char>& bytes = m_slot ? m_slot->textBytes : m_ownTextBytes;
    // Three bytes at most a code unit, and a NUL after each text (one text per unit at most).
    const size_t room = size_t(units) * 4 + 1;
    if (bytes.size() < room)
        bytes.resize(room);
    m_textAt = bytes.data();
}

void StatementUse::bind(int position, const QVariant& v) {
    // The type asked once: whole numbers and doubles, most of a row's values besides its texts,
    // are bound here as bindValue binds them.
    switch (typeOf(v)) {
    case QMetaType::QString: break;
    case QMetaType::Int: sqlite3_bind_int(m_stmt, position, *static_cast<const int*>(v.constData())); return;
    case QMetaType::Double: sqlite3_bind_double(m_stmt, position, *static_cast<const double*>(v.constData())); return;
    default: bindValue(m_stmt, position, v); return;
    }
    const QString& text = *static_cast<const QString*>(v.constData());
    if (text.isEmpty()) {
        sqlite3_bind_text(m_stmt, position, "", 0, SQLITE_STATIC);
        return;
    }
    // A text is bound without SQLite copying it: its bytes live as long as this use.
    char* const begin = m_textAt;
    char* const end = utf8Into(text, begin);
    *end = '\0';
    m_textAt = end + 1;
    // Bound as ending at its terminating NUL where it holds none of its own: SQLite then
    // knows the bytes are terminated and need not copy them for a check or a function that
    // reads the text (every text column's length check does).
    const bool terminated = std::memchr(begin, 0, size_t(end - begin)) == nullptr;
    sqlite3_bind_text(m_stmt, position, begin, terminated ? -1 : int(end - begin), SQLITE_STATIC);
}

bool StatementUse::writesFile() const {
    return writesOfStatement() == StatementWrites::File;
}

StatementWrites StatementUse::writesOfStatement() const {
    if (!m_slot)
        return statementWrites(m_stmt);
    if (m_slot->writes == 0)
        m_slot->writes = char(statementWrites(m_stmt));
    return StatementWrites(m_slot->writes);
}

StatementUse::~StatementUse() {
    noteChangesUntold();
    m_conn.release(m_stmt, m_slot);
    // A write left before it was done (it raised a statement error, or its use ended early):
    // nothing of it is kept.
    if (m_ownTransaction)
        endOwnTransaction(false);
    m_conn.statementDone(m_totalChangesBefore, m_rowChangesSeenBefore);
}

void StatementUse::noteChangesUntold() {
    if (!m_weighsRows)
        return;
    m_weighsRows = false;
    DbConnection& runner = m_conn.target();
    sqlite3* h = runner.db;
    if (!h)
        return;
    if (!runner.transactionChanged &&
        quint64(sqlite3_total_changes64(h) - m_runnerChangesBefore) > runner.rowEventsSeen() - m_rowEventsBefore)
        runner.transactionChanged = true;
    if (runner.transactionChanged)
        runner.stopWeighingRowChanges();
}

void StatementUse::endOwnTransaction(bool commit) {
    m_ownTransaction = false;
    DbConnection& runner = m_conn.target();
    runner.page1Journaled = false;  // the next transaction journals it anew
    sqlite3* h = runner.db;
    if (!h || sqlite3_get_autocommit(h))
        return;
    if (commit) {
        sqlite3_reset(m_stmt);
        noteChangesUntold();
        try {
            runner.endTransaction(m_file.isEmpty() ? m_conn.name : m_file);
            return;
        } catch (...) {
            if (!sqlite3_get_autocommit(h))
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::shared_ptr<TableInfo> StatementUse::keptResult(int kind) const {
    if (!m_slot)
        return {};
    const DbConnection::KeptResult& kept = m_slot->results[kind];
    if (!kept.info || kept.epoch != g_schemaEpoch ||
        kept.prepared != sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0))
        return {};
    return kept.info;
}

void StatementUse::keepResult(int kind, std::shared_ptr<TableInfo> info) {
    if (!m_slot)
        return;
    m_slot->results[kind] = {std::move(info), g_schemaEpoch,
                             sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0)};
}

bool StatementUse::step() {
    DbConnection& runner = m_conn.target();
    const bool firstStep = !m_stepped;
    if (firstStep) {
        m_stepped = true;
        prepareFirstStep(runner);
    }
    // A statement may be prepared again while it runs: the connection's authorizer must hold it
    // to the file it is meant for then too.
    if (!runner.expectedSchema.isEmpty())
        runner.expectedSchema = m_conn.schemaName().toUtf8();
    // The first step outside a transaction takes the connection's first lock. Inside one, the
    // journal beside the file is the transaction's own, never one to judge.
    const bool outsideATransaction =
        firstStep && !m_ownTransaction && runner.transactionLevel == 0 && sqlite3_get_autocommit(runner.db);
    const int rc = outsideATransaction ? runner.stepJudged(m_stmt) : sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW && m_ownTransaction) {
        // Its rows would be read before the write commits, and a use ended before the last would
        // lose it: a statement that writes and answers rows runs inside a transaction.
        endOwnTransaction(false);
        throwDbError(dberr::SyntaxError,
                     QStringLiteral("a statement that writes and answers rows runs inside a transaction"));
    }
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        noteChangesUntold();
        if (m_ownTransaction)
            endOwnTransaction(true);
        return false;
    }
    raiseFailure(runner, rc);
}

void StatementUse::prepareFirstStep(DbConnection& runner) {
    // The first write of a transaction journals page 1 first; a write outside a transaction
    // begins one that does, and commits it as it ends, as SQLite would have by itself (where it
    // changed anything).
    sqlite3* h = sqlite3_db_handle(m_stmt);
    const bool outside = sqlite3_get_autocommit(h);
    if (!outside && runner.page1Journaled && runner.transactionChanged) {
        if (writesOfStatement() == StatementWrites::File)
            runner.forgetUserVersions();
        return;
    }
    const StatementWrites writes = writesOfStatement();
    if (writes != StatementWrites::Nothing && !runner.mainIsReadOnly()) {
        if (outside) {
            runner.beginWriteTransaction();
            m_ownTransaction = true;  // rolled back as the use ends, unless committed
        }
        journalPage1Before(runner, writes);
    }
    if (writes == StatementWrites::File) {
        runner.transactionChanged = true;
        runner.forgetUserVersions();
    } else if (writes == StatementWrites::Rows && !runner.transactionChanged) {
        m_weighsRows = true;
        m_runnerChangesBefore = sqlite3_total_changes64(h);
        m_rowEventsBefore = runner.rowEventsSeen();
    }
}

void StatementUse::journalPage1Before(DbConnection& runner, StatementWrites writes) {
    if (runner.expectedSchema.isEmpty()) {
        if (!runner.page1Journaled)
            runner.journalPage1First();
        return;
    }
    // In a write across files a statement writes the one file it is meant for (its authorizer
    // holds it there): each file is journaled as a statement first writes it, and a file no
    // statement writes is left as it is. A statement of rows there journals it as its first row
    // is about to change (DbConnection::rowChangesCovered): one that changes no row leaves the
    // file as it is.
    const QByteArray schema = m_conn.schemaName().toUtf8();
    runner.expectedSchema = schema;
    if (writes == StatementWrites::File || !runner.page1BeforeRowChanges ||
        !runner.rowChangesCovered(m_stmt, m_slot))
        runner.journalPage1First(schema.constData());
}

void StatementUse::raiseFailure(DbConnection& runner, int rc) {
    // The page-1 step of a row change failed (a full disk): its own error names the cause.
    if (runner.page1StepFailedBy) {
        const VbError cause = *std::exchange(runner.page1StepFailedBy, std::nullopt);
        m_conn.forgetLargestKeys();
        runner.forgetLargestKeys();
        if (m_ownTransaction)
            endOwnTransaction(false);
        if (runner.transactionLevel > 0 && sqlite3_get_autocommit(runner.db))
            runner.transactionLost(cause);
        throw cause;
    }
    // What a failed statement undid of its own rows the change hook never hears of; it ran on the
    // connection that does this one's work.
    m_conn.forgetLargestKeys();
    runner.forgetLargestKeys();
    // The file the statement was meant for is the one a full disk or a missing folder concerns.
    // A connection that only reads meets a journal a kill left at any read, not only its first: it
    // says what a new opening would.
    const QString file = m_file.isEmpty() ? m_conn.name : m_file;
    VbError error = rc == SQLITE_READONLY_ROLLBACK && m_conn.readOnly ? journalUnplayedByAReaderError(file)
                                                                     : sqliteError(sqlite3_db_handle(m_stmt), rc, file);
    if (m_ownTransaction)
        endOwnTransaction(false);
    // The triggers of a write across files (rowChangesCovered) give every statement of rows a
    // statement journal, with which SQLite would undo only the statement on a full disk or lack of
    // memory: the write ends whole, as it would without them.
    const int primary = rc & 0xff;
    if (runner.page1BeforeRowChanges && (primary == SQLITE_FULL || primary == SQLITE_NOMEM) &&
        !sqlite3_get_autocommit(runner.db))
        sqlite3_exec(runner.db, "ROLLBACK", nullptr, nullptr, nullptr);
    // On a full disk, an I/O error, lack of memory and some busy cases SQLite rolls the whole
    // transaction back by itself: then the nest is over, whatever levels it still counts.
    if (runner.transactionLevel > 0 && sqlite3_get_autocommit(runner.db))
        runner.transactionLost(error);
    throw error;
}

QString qualifySharedNames(const QString& sql, const QString& schema, const QSet<QString>& sharedNames) {
    // A pragma names its schema before the pragma, never before its argument.
    if (sharedNames.isEmpty() || QStringView(sql).trimmed().startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive))
        return sql;
    const QString prefix = quoteIdentifier(schema) + QLatin1Char('.');
    QString out;
    out.reserve(sql.size() + 32);
    const qsizetype n = sql.size();
    auto identStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto identPart = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    auto afterDot = [&] {
        for (qsizetype k = out.size() - 1; k >= 0; --k) {
            if (!out[k].isSpace())
                return out[k] == QLatin1Char('.');
        }
        return false;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        QString name;
        if (c == QLatin1Char('\'')) {  // a text: '' stands for one quote
            while (end < n && !(sql[end] == QLatin1Char('\'') && !(end + 1 < n && sql[end + 1] == QLatin1Char('\''))))
                end += sql[end] == QLatin1Char('\'') ? 2 : 1;
            end = std::min(end + 1, n);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            while (end < n) {
                if (sql[end] == close) {
                    if (close != QLatin1Char(']') && end + 1 < n && sql[end + 1] == close) {
                        name += close;
                        end += 2;
                        continue;
                    }
                    break;
                }
                name += sql[end++];
            }
            end = std::min(end + 1, n);
        } else if (identStart(c)) {
            while (end < n && identPart(sql[end]))
                ++end;
            name = sql.mid(i, end - i);
        }
        if (!name.isEmpty() && sharedNames.contains(name.toUpper()) && !afterDot())
            out += prefix;
        out += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

quint64 DbConnection::currentSchemaEpoch() {
    return g_schemaEpoch;
}

}  // namespace pel
