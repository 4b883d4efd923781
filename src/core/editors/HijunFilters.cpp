/*
 * Runs four dependent selection lists: table name, region, use and condition. Choosing an entry in
 * one rebuilds the next, which selects its first entry and so rebuilds the one after it, down to
 * the conditions. Entry 0 of each list is its "all" entry, and the getters answer it with an empty
 * text or 0. The lists are filled from the database when there is one, except the conditions,
 * which do not need it.
 */
#include "core/editors/HijunFilters.h"

#include "core/common/MduMain.h"
#include "core/editors/HijunList.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"

namespace pel {

namespace {

// The list with only its "all" entry, selected.
HijunFilters::Filter allOnly(const QString& text) {
    return {{{text, 0}}, 0, true};
}

// The entry whose text is the given one; the "all" entry (0) when there is none.
qint32 indexOf(const HijunFilters::Filter& filter, const QString& text) {
    for (qint32 i = 0; i < filter.entries.size(); ++i)
        if (filter.entries.at(i).text == text)
            return i;
    // A missing text and a match at entry 0 give the same answer, which FillHijunNames uses to
    // tell whether a name was found.
    return 0;
}

}  // namespace

QString HijunFilters::Filter::selectedText() const {
    return selected >= 0 && selected < entries.size() ? entries.at(selected).text : QString();
}

// Reads no database; each list starts with its "all" entry alone until a fill runs.
HijunFilters::HijunFilters(qint32 eKijunHijunKbn) : m_kind(eKijunHijunKbn) {
    m_hijun = allOnly(HijunList::allHijunText(m_kind));
    m_chiiki = allOnly(HijunList::allChiikiText());
    m_youto = allOnly(HijunList::allYoutoText());
    m_jyoken = allOnly(HijunList::allJyokenText());
}

void HijunFilters::setKbn(qint32 k) {
    m_kbn = k;
    RefreshFilters();
}

void HijunFilters::FillHijunNames() {
    m_hijun = allOnly(HijunList::allHijunText(m_kind));
    m_chiiki = allOnly(HijunList::allChiikiText());
    m_youto = allOnly(HijunList::allYoutoText());
    m_jyoken = allOnly(HijunList::allJyokenText());
    // Without a database the four lists stay at their "all" entries.
    if (!m_db)
        return;
    try {
        for (const QString& name : HijunList::HijunNames(*m_db, m_kbn))
            m_hijun.entries.append({name, 0});
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    const qint32 locked = indexOf(m_hijun, HijunList::lockedHijunName());
    // If the locked name stands at index 3, that entry is selected and the list disabled; if it is
    // absent, the index is 0, so "all" is selected and the list stays enabled.
    m_hijun.enabled = locked == 0;
    selectHijun(locked);
}

void HijunFilters::selectHijun(qint32 index) {
    // Set before the refill, because fillChiikiList reads the choice back through hijunName(). The
    // index is stored unchecked; CheckSelection reports one that is out of range.
    m_hijun.selected = index;
    fillChiikiList();
}

void HijunFilters::selectChiiki(qint32 index) {
    m_chiiki.selected = index;
    fillYoutoList();
}

void HijunFilters::selectYouto(qint32 index) {
    m_youto.selected = index;
    fillJyokenList();
}

void HijunFilters::selectJyoken(qint32 index) {
    m_jyoken.selected = index;
}

void HijunFilters::fillChiikiList() {
    m_chiiki = allOnly(HijunList::allChiikiText());
    try {
        if (m_db)
            for (qint32 kind : HijunList::ChiikiKbns(*m_db, m_kbn, hijunName()))
                m_chiiki.entries.append({GetChiikiKbnName(qint16(kind)), kind});
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    // Runs after an error too, so the lists below never keep entries that belong to an earlier
    // choice.
    selectChiiki(0);
}

void HijunFilters::fillYoutoList() {
    m_youto = allOnly(HijunList::allYoutoText());
    try {
        if (m_db)
            for (const QString& use : HijunList::YoutoNames(*m_db, m_kbn, hijunName(), chiikiKbn()))
                m_youto.entries.append({use, 0});
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    selectYouto(0);
}

void HijunFilters::fillJyokenList() {
    m_jyoken = allOnly(HijunList::allJyokenText());
    // Needs only the two numbers, so conditions are listed even without a database.
    for (const QString& jyoken : HijunList::JyokenNames(m_kbn, chiikiKbn()))
        m_jyoken.entries.append({jyoken, 0});
    selectJyoken(0);
}

void HijunFilters::RefreshFilters() {
    // The choices are kept as texts because FillHijunNames discards the lists and an entry may
    // come back at another index.
    const QString name = m_hijun.selectedText();
    const QString chiiki = m_chiiki.selectedText();
    const QString youto = m_youto.selectedText();
    const QString jyoken = m_jyoken.selectedText();
    FillHijunNames();
    m_hijun.selected = indexOf(m_hijun, name);
    // Restored from the top down: each select resets the lists below it to entry 0, so a use
    // restored before its region would be lost. A text no longer listed falls back to "all".
    selectChiiki(indexOf(m_chiiki, chiiki));
    selectYouto(indexOf(m_youto, youto));
    selectJyoken(indexOf(m_jyoken, jyoken));
}

qint32 HijunFilters::CheckSelection() const {
    // The filters and the messages pair up by position and must keep the same order.
    const Filter* filters[] = {&m_hijun, &m_chiiki, &m_youto, &m_jyoken};
    const QString messages[] = {QStringLiteral("比準表名が指定されていません"),
                                QStringLiteral("地域が指定されていません"), QStringLiteral("用途が指定されていません"),
                                QStringLiteral("条件が指定されていません")};
    for (qint32 i = 0; i < 4; ++i) {
        // The "all" entry counts as a valid choice. If only the use list stands at -1, its message
        // is shown and the answer is 3, the list's number counted from 1.
        if (filters[i]->selected < 0 || filters[i]->selected >= filters[i]->entries.size()) {
            MsgBox(messages[i], vbExclamation);
            return i + 1;
        }
    }
    return 0;
}

QString HijunFilters::hijunName() const {
    // "All" and no selection both read as the empty text.
    return m_hijun.selected > 0 ? m_hijun.selectedText() : QString();
}

qint32 HijunFilters::chiikiKbn() const {
    // The upper bound is tested here because at() needs a valid index; the text getters leave that
    // test to selectedText().
    return m_chiiki.selected > 0 && m_chiiki.selected < m_chiiki.entries.size()
               ? m_chiiki.entries.at(m_chiiki.selected).data
               : 0;
}

QString HijunFilters::youtoName() const {
    return m_youto.selected > 0 ? m_youto.selectedText() : QString();
}

QString HijunFilters::jyokenName() const {
    return m_jyoken.selected > 0 ? m_jyoken.selectedText() : QString();
}

}  // namespace pel
