/*
 * Builds the frontage-road text by collecting a line for each part that is given and joining the
 * lines at the end, so an absent part leaves no blank line.
 */
#include "core/areas/ComposeSetumen.h"

#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"

#include <QStringList>

namespace pel {

QString SetumenFukuinText(double fukuin) {
    return CStr(fukuin);
}

QString ComposeSetumen(const SetumenParts& parts) {
    QStringList lines;
    if (!parts.houi.isEmpty())
        lines << parts.houi + QStringLiteral("接面");
    if (parts.fukuin != 0)
        lines << (parts.yaku ? QStringLiteral("幅員約") : QStringLiteral("幅員")) + SetumenFukuinText(parts.fukuin) +
                     QStringLiteral("ｍ");
    const QString hosou = Trim(parts.hosou);
    // Either half alone is enough for this line. The trimming above makes paving of spaces only
    // count as empty; syurui goes in untrimmed.
    if (!hosou.isEmpty() || !parts.syurui.isEmpty())
        lines << hosou + parts.syurui;
    if (!parts.etc.isEmpty())
        lines << parts.etc;
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace pel
