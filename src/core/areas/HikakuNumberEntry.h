#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace pel {

class ComparableRecord;
class Database;

// What the comparable number dialog edits, without its widgets: the identity of one comparable
// of a kind (1 published point, 2 benchmark point, 3 transaction case, 4 income case) — number 1,
// 2 and 3 and, for points, the price date as an era date — and the symbol the caller proposed.
class HikakuNumberEntry {
public:
    enum class Field { None, Number1, Number2, Number3, Era, Year, Month, Day };
    struct Refusal {
        QString message;
        Field focus;
    };

    // The record's numbers and date with the proposed symbol. The price date is read in its era;
    // an empty or unreadable date leaves the era empty and the year 0, and a date without a month
    // opens on month 1 (published points) or 7 (benchmark points), day 1.
    HikakuNumberEntry(const ComparableRecord& obRec, qint32 eHikakuKbn, const QString& szFugou);

    qint32 kind() const { return m_kind; }
    QString number1;
    qint32 number2 = 0;
    qint32 number3 = 0;
    QString era;
    qint32 year = 0;
    qint32 month = 0;
    qint32 day = 0;

    const QString& fugou() const { return m_fugou; }
    // A transaction case is numbered by its symbol: number 1 follows every change of it.
    void setFugou(const QString& szFugou);

    // Number 1 as the kind stores it: a benchmark point's with its prefecture mark by number 2
    // (KijuntiNO_GET), any other kind's as it is.
    QString storedNumber1() const;
    // The price date "YYYYMMDD" of a point; "" without an era, and for cases.
    QString storedJiten() const;

    // Why a point's number 2 is refused: a code the land-use master (by display code) does not
    // hold, "登録されてない土地用途区分が選択されました。入力し直してください。"; "" for a known one.
    // Enter in number 2 and OK check it alike.
    static QString number2Refusal(qint32 code);

    // The OK checks in order: "番号1が未入力です。", for points number2Refusal, "番号3が未入力です。"
    // (not for transaction cases),
    // for points "価格時点の元号が未入力です。", "…の年…", "…の月…", "…の日…"; then, with bCheckJyufuku,
    // "既に同じ番号で登録されています。" when another row of the kind's table (F_CODE other than
    // lnOwnCode) has the stored number and date. Raises a failed read.
    std::optional<Refusal> check(Database& obHikaku, qint32 lnOwnCode, bool bCheckJyufuku) const;

    // Writes the entry into the record: F_NUMBER1 as stored, F_NUMBER2, F_NUMBER3, and the price
    // date with its era columns for points, an empty F_JITEN for cases.
    void store(ComparableRecord& obRec) const;

private:
    qint32 m_kind;
    QString m_fugou;
    // The record's own F_JITEN: what a case's duplicate test compares, its date fields being hidden.
    QString m_ownJiten;
};

// The pick list of number 1 for cases (kinds 3 and 4): every distinct non-empty F_NUMBER1 of the
// kind's table, ascending; none for other kinds. Raises a failed read.
QStringList CaseNumber1List(Database& obHikaku, qint32 eHikakuKbn);

}  // namespace pel
