/*
 * Marks a benchmark number with its prefecture, or takes the mark off, by looking only at the last
 * three characters of the text. A text that already has a mark is not given a second one, and
 * Str_Plus keeps an empty number empty.
 */
#include "core/areas/KijuntiNO_GET.h"

#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"

#include <QStringList>

namespace pel {

namespace {

const QStringList& prefectureMarks() {
    static const QStringList marks{QStringLiteral("(道)"), QStringLiteral("(都)"), QStringLiteral("(府)"),
                                   QStringLiteral("(県)")};
    return marks;
}

bool endsWithMark(const QString& text) {
    // Each mark is three characters long; right(3) answers a shorter text whole, which then
    // matches none.
    return prefectureMarks().contains(text.right(3));
}

QString markOfPrefecture(qint32 kenCode) {
    switch (kenCode) {
    case 1:
        return QStringLiteral("(道)");
    case 13:
        return QStringLiteral("(都)");
    case 26:
    case 27:
        return QStringLiteral("(府)");
    default:
        return QStringLiteral("(県)");
    }
}

}  // namespace

QString Str_Plus(const QVariant& num, const QString& s) {
    if (IsNull(num) || IsEmpty(num))
        return QString();
    if (num.typeId() == QMetaType::QString)
        return num.toString().isEmpty() ? QString() : num.toString() + s;
    // Texts were answered above, so "0" as text gives "0" + s, while a numeric 0 gives the empty
    // text.
    if (IsNumeric(num) && CDbl(num) == 0)
        return QString();
    return CStr(num) + s;
}

QString KijuntiNO_GET(QString& TakutiNO, qint32 Edaban) {
    const qint32 kenCode = qint32(Val(GetIniKenCode()));
    if (Edaban == 13 || Edaban == 20) {
        if (endsWithMark(TakutiNO))
            TakutiNO.chop(3);
        return TakutiNO;
    }
    if (endsWithMark(TakutiNO))
        return TakutiNO;
    return Str_Plus(TakutiNO, markOfPrefecture(kenCode));
}

}  // namespace pel
