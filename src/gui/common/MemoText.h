#pragma once

#include <QString>

class QPlainTextEdit;

namespace pel {

// The long text entries of the screens (周辺の状況, 摘要 …) hold their lines joined by CR LF, as the
// stored texts, the forms and the stock sentences have them; the entry itself breaks lines with
// LF alone.

// The entry's text with its lines joined by CR LF.
QString memoText(const QPlainTextEdit* box);
// Shows a stored text (CR LF or LF line ends) in the entry.
void setMemoText(QPlainTextEdit* box, const QString& text);

// Keeps the entry's text, counted as memoText counts it (a line break is two characters), within
// nMaxLength characters: what is typed or pasted beyond the limit is cut off, the cursor staying
// where the typing ended. Also cuts a longer text given through setMemoText.
void limitMemoLength(QPlainTextEdit* box, int nMaxLength);

}  // namespace pel
