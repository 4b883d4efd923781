#pragma once

#include "core/reports/TemplateBuilder.h"

#include <QString>
#include <QStringList>

namespace pel::form5 {

// Form 5 (標準地、取引事例地等調査カード): a sheet of survey cards, each card a set of names
// stem + "_" + card number. The filler and the template share these, so that every name a card
// writes is on the sheet.

inline QString templateStem() { return QStringLiteral("Rpt_05-00_BaishuKakaku_09"); }
inline QString sheetName() { return QStringLiteral("5"); }

// Cards a sheet holds; the card after the last one starts a new sheet.
constexpr int kCardsPerSheet = 19;

// The fifteen fields of a card, in the order a card is laid out.
const QStringList& cardStems();

// The name of a card's field: F_KUBUN and card 3 give F_KUBUN_3.
inline QString cardName(const QString& stem, qint32 card) {
    return stem + QLatin1Char('_') + QString::number(card);
}

// The region word of F_CHIIKI_KBN ("" for a code without one).
QString regionWord(qint32 chiikiKbn);
// The land-kind word of F_TOCHI_SYURUI: the first of the kinds the text names, 別荘地 counting as
// 住宅地; a text naming none is printed as it is.
QString landKindWord(const QString& tochiSyurui);

// Adds the template of form 5 to the program's templates.
void addTemplates(TemplateSet& set);

}  // namespace pel::form5
