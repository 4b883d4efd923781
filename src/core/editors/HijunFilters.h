#pragma once

#include <QList>
#include <QString>

namespace pel {

class Database;

// The four filters of the comparison-table editor (table name, region kind, use, condition) as a
// cascade over a folder's comparison-table database: each list begins with its "all" entry,
// choosing an entry fills the lists after it, and a list selects its first entry when it is
// filled, so that a choice runs down to the condition list. The form shows the lists and forwards
// the user's choices here; HijunList reads with the chosen values.
//
// A folder holding the table "七次改訂" is locked on it: the name list selects it and is disabled.
// Reading errors show the unexpected-error box and leave a list as far as it got.
class HijunFilters {
public:
    struct Entry {
        QString text;
        qint32 data = 0;  // the region kind of a region entry
        bool operator==(const Entry&) const = default;
    };
    struct Filter {
        QList<Entry> entries;
        qint32 selected = -1;  // none
        bool enabled = true;
        QString selectedText() const;
    };

    explicit HijunFilters(qint32 eKijunHijunKbn);

    // The database the lists are read from; none empties nothing and reads nothing.
    void setDatabase(Database* obDB) { m_db = obDB; }
    // The factor kind of the option buttons (1 個別的要因, 2 地域要因); setting it refreshes the lists.
    qint32 kbn() const { return m_kbn; }
    void setKbn(qint32 k);

    const Filter& hijun() const { return m_hijun; }
    const Filter& chiiki() const { return m_chiiki; }
    const Filter& youto() const { return m_youto; }
    const Filter& jyoken() const { return m_jyoken; }

    // The name list from the database, the other three reset to their "all" entry; then the
    // name's selection fills the others.
    void FillHijunNames();
    // The user's choices (an index into the list's entries); each fills the lists after it.
    void selectHijun(qint32 index);
    void selectChiiki(qint32 index);
    void selectYouto(qint32 index);
    void selectJyoken(qint32 index);

    // After a factor-kind choice, a delete, a creation or an import: the lists read again, each
    // choice kept by its text (the "all" entry when it is gone). The name is chosen without
    // filling the region list, which stays as the refill left it.
    void RefreshFilters();

    // Before the list is read: the first filter without a chosen entry gives its warning and its
    // number (1 name, 2 region, 3 use, 4 condition); 0 when each has one.
    qint32 CheckSelection() const;

    // The chosen values, "all" being the empty text or region kind 0.
    QString hijunName() const;
    qint32 chiikiKbn() const;
    QString youtoName() const;
    QString jyokenName() const;

private:
    void fillChiikiList();
    void fillYoutoList();
    void fillJyokenList();

    qint32 m_kind;
    Database* m_db = nullptr;
    qint32 m_kbn = 1;
    Filter m_hijun;
    Filter m_chiiki;
    Filter m_youto;
    Filter m_jyoken;
};

}  // namespace pel
