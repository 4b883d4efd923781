/*
 * Builds the confirmation texts for one slot's case, and the name of a form-6 book. The three
 * questions share an opening made from the row and the kind, then differ in how they name the case
 * and in what they ask. Everything comes from the arguments: nothing is stored and no box is shown
 * here.
 */
#include "core/areas/RuijiTexts.h"

#include "core/platform/vb/VbString.h"

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// " ａ の 公示地：「" for row 0, " ｂ の " and " ｃ の " for rows 1 and 2.
QString rowPrefix(qint32 lnRow, const RuijiSlot& slot) {
    // A row outside 0 to 2 drops the letter and the text starts with the kind; the test also keeps
    // the index inside the array.
    static const QString rows[] = {QStringLiteral(" ａ の "), QStringLiteral(" ｂ の "), QStringLiteral(" ｃ の ")};
    return (lnRow >= 0 && lnRow < 3 ? rows[lnRow] : QString()) + Trim(slot.kindText) + QStringLiteral("：「");
}

}  // namespace

QString RuijiClearQuestion(qint32 lnRow, const RuijiSlot& slot) {
    return rowPrefix(lnRow, slot) + Trim(slot.fugou) + QStringLiteral("」") + kCrLf + kCrLf +
           QStringLiteral(" をクリアしてもよいですか？ ") + kCrLf;
}

QString RuijiDeleteQuestion(qint32 lnRow, const RuijiSlot& slot) {
    return rowPrefix(lnRow, slot) + Trim(slot.fugou) + QStringLiteral("」") + kCrLf + kCrLf +
           QStringLiteral(" を削除してもよいですか？ ") + kCrLf;
}

QString RuijiSharedDeleteQuestion(qint32 lnRow, const RuijiSlot& slot) {
    // A zero part leaves no mark behind: 番号 5, 0, 2 reads "5-2", and 5, 0, 0 just "5".
    QString number = Trim(slot.number1);
    if (slot.number2 != 0)
        number += QStringLiteral("-") + QString::number(slot.number2);
    if (slot.number3 != 0)
        number += QStringLiteral("-") + QString::number(slot.number3);
    return rowPrefix(lnRow, slot) + number + QStringLiteral("」") + kCrLf + kCrLf +
           QStringLiteral("は、他の標準地でも採用しています。 ") + kCrLf + kCrLf + QStringLiteral("本当に削除してもよいですか？ ") +
           kCrLf;
}

QString Form6BookStem(qint32 chiikiKbn, qint32 sheet) {
    // Region kind by region kind: the numbers of its first and its second sheet.
    static const char* const numbers[8][2] = {{"１", "２"},     {"５", "６"},     {"９", "１１"},   {"１５", "１６"},
                                              {"１９", "２０"}, {"２３", "２４"}, {"２７", "２８"}, {"３１", "３２"}};
    // Kind and sheet count from 1 but the table from 0, so this test must come before the lookup:
    // kind 3, sheet 2 reads numbers[2][1], "１１".
    if (chiikiKbn < 1 || chiikiKbn > 8 || sheet < 1 || sheet > 2)
        return QString();
    return QStringLiteral("様式第６号－") + QString::fromUtf8(numbers[chiikiKbn - 1][sheet - 1]);
}

}  // namespace pel
