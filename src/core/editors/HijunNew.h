#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace pel {

// What the new-table dialog (FrmHijunNew) does without a window: the folder's mode, its lists and
// the creation of empty comparison tables from the item catalogue (MakeHijunTables) in the
// folder's comparison-table database (Hijun.MDB).
//
// Card-folder mode (the folder is the card folder): tables per region kind ("(全ての地域)" all
// eight) and use ("(全ての用途)" every use of each kind), owned by no area. Case-folder mode (any
// other folder with a Hijun.MDB): the tables of one neighbourhood area (F_JR_KBN 1, F_JYOKYO_FUGOU
// the area's symbol) or similar area (2, F_RUIJI_FUGOU its symbol) of the folder's Osmira.MDB, with
// the region kind and use of the (neighbourhood) area. Items and ranks that exist are left as
// they are; items added to a table that has rows join its owner (ClsTHijunMain::ReadTableArea).
//
// A database that fails the ownership check is closed after its warning and never written.
class HijunNew {
public:
    // One entry of a list: its text and its data (a region kind, an area kind or an area's F_CODE).
    struct Entry {
        QString text;
        qint32 data = 0;
        bool operator==(const Entry&) const = default;
    };

    explicit HijunNew(const QString& szPath);

    const QString& folder() const { return m_folder; }
    // Card-folder mode; otherwise case-folder mode.
    bool cardFolder() const { return m_cardFolder; }

    // The folder check of the dialog's set-up: True in card-folder mode; otherwise a message when
    // the folder is blank, missing or holds no Hijun.MDB (False), else True (case-folder mode).
    bool CheckFolder() const;
    // The folder's table names, in order; with a message and no names when the folder or its
    // Hijun.MDB is missing or the file is not this program's.
    QStringList HijunNames() const;
    // The first list: "(全ての地域)" and the eight region kinds, or "近隣地域" (1) and "類似地域" (2);
    // empty when the folder is blank (with a message) or missing.
    QList<Entry> FirstList() const;
    // The second list for a first-list entry: "(全ての用途)" and the uses of the region kind; or the
    // areas of the kind, ordered by symbol: a neighbourhood area by its symbol, a similar area by
    // its symbol, "-近隣地域" and its neighbourhood area's symbol (its own symbol alone when that
    // area is gone). Data = the area's F_CODE.
    QList<Entry> SecondList(const Entry& first) const;

    // Asks, then creates the tables of the name for the two entries chosen, both factor kinds, in
    // one transaction. begin is called with the number of region kinds once the question was
    // answered and the files opened, step after each region kind. True when tables were created (the
    // box "取り込み終了しました！" shown); False when the user said No, a file is missing or
    // refused, the use is not given, or on an error (the unexpected-error box; nothing written).
    bool CreateHijun(const QString& szHijunName, const Entry& first, const Entry& second,
                     const std::function<void()>& step = {}, const std::function<void(int)>& begin = {}) const;

private:
    QString hijunPath() const;
    QString osmiraPath() const;

    QString m_folder;
    bool m_cardFolder = false;
};

}  // namespace pel
