#include "gui/common/MemoText.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The length of a text of the entry (LF line ends) as memoText gives it.
int storedLength(const QString& plain) {
    return int(plain.size() + plain.count(QLatin1Char('\n')));
}

// The longest start of the text whose stored length stays within nMax.
QString storedLeft(const QString& plain, int nMax) {
    int length = 0;
    int i = 0;
    for (; i < plain.size(); ++i) {
        length += plain[i] == QLatin1Char('\n') ? 2 : 1;
        if (length > nMax)
            break;
    }
    return plain.left(i);
}

void keepWithin(QPlainTextEdit* box, int nMaxLength) {
    const QString plain = box->toPlainText();
    if (storedLength(plain) <= nMaxLength)
        return;
    const QString kept = storedLeft(plain, nMaxLength);
    const int cursor = std::min(int(box->textCursor().position()), int(kept.size()));
    {
        const QSignalBlocker quiet(box);
        box->setPlainText(kept);
    }
    QTextCursor at = box->textCursor();
    at.setPosition(cursor);
    box->setTextCursor(at);
    // The text did change: whoever follows the entry hears of it once, with the kept text.
    emit box->textChanged();
}

}  // namespace

QString memoText(const QPlainTextEdit* box) {
    return box->toPlainText().replace(QLatin1Char('\n'), kCrLf);
}

void setMemoText(QPlainTextEdit* box, const QString& text) {
    box->setPlainText(QString(text).replace(kCrLf, QStringLiteral("\n")));
}

void limitMemoLength(QPlainTextEdit* box, int nMaxLength) {
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, nMaxLength] { keepWithin(box, nMaxLength); });
    keepWithin(box, nMaxLength);
}

}  // namespace pel
