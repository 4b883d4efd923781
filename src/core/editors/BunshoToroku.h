#pragma once

#include <QSize>
#include <QString>

namespace pel {

// The sizes the stock-sentence dialogs take for a kind, in twips: the picker's preview box
// (FrmBunsho) and the entry dialog (FrmBunshoToroku) with its entry box and buttons. A kind
// without a row keeps the designed sizes; a kind whose preview is empty keeps the preview as it is.
struct BunshoKindSize {
    qint32 firstKind = 0;
    qint32 lastKind = 0;
    QSize preview;         // empty: the preview's size is left as it is
    QSize form;
    QSize entryBox;
    int entryBoxLeft = -1;  // -1: the designed left edge
    int okLeft = 0;
    int cancelLeft = 0;
    int maxLength = 0;      // characters the entry box takes, 0 for no limit
};

// The row for the kind, nullptr for a kind the table does not list.
const BunshoKindSize* bunshoKindSize(qint32 eBunKbn);

// What the entry dialog answers as its Bunsho: the typed text without its trailing blanks.
QString bunshoTorokuText(const QString& typed);

}  // namespace pel
