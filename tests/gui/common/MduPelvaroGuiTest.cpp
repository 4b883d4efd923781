/*
 * Checks the helpers that fill combo boxes and list widgets with coded entries, take the buttons
 * off number boxes, and wire tree widgets for sorting and opening. Filled combo boxes are read
 * back as pairs of text and Qt::UserRole code, so a whole list can be compared at once. The tree
 * tests click the header or emit the tree's signals, then look at the row order, the button state
 * or a call count. The last test builds a small record database first, because its filler reads
 * titles from table rows.
 */
#include "gui/common/MduPelvaroGui.h"

#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// One row of a combo box as the tests see it. The defaulted comparison lets single rows and whole
// QLists be matched, text and code together.
struct Entry {
    QString text;
    int code;
    bool operator==(const Entry&) const = default;
};

// An item without data gives code 0, because toInt() on an invalid QVariant is 0. A stored 0 and a
// missing code therefore look the same here.
QList<Entry> entriesOf(const QComboBox& combo) {
    QList<Entry> out;
    for (int i = 0; i < combo.count(); ++i)
        out.append({combo.itemText(i), combo.itemData(i, Qt::UserRole).toInt()});
    return out;
}

TEST(ListFillers, FillTheCodeTablesWithTheirCodes) {
    struct Case {
        const char* name;
        void (*fill)(QComboBox*);
        // True when the filler empties the control first, false when it appends behind what is
        // already there.
        bool clears;
        int count;  // entries added
        Entry first, last;
    };
    const Case cases[] = {
        {"Chimoku", FillChimokuCombo, false, 24, {"", 0}, {"学校用地", 23}},
        {"TochiSyurui", FillTochiSyuruiCombo, false, 13, {"", 0}, {"林地", 12}},
        {"Keijyou", FillKeijyouCombo, false, 13, {"", 0}, {"三角形", 12}},
        {"Ruikei", FillRuikeiCombo, true, 5, {"", 0}, {"底地", 4}},
        {"JijyoNaiyo", FillJijyoNaiyoCombo, true, 4, {"正常", 1}, {"その他", 4}},
        {"JireiHouhou", FillJireiHouhouCombo, true, 9, {"", 0}, {"その他", 8}},
        {"ChiikiKbn", FillChiikiKbnCombo, false, 8, {"住宅地域", 1}, {"畑地地域", 8}},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        combo.addItem(QStringLiteral("前"), 99);
        // The first item put into an empty QComboBox becomes current by itself, so the selection
        // is dropped before the signal is connected and the setup does not count as a change.
        combo.setCurrentIndex(-1);
        int changed = 0;
        QObject::connect(&combo, &QComboBox::currentIndexChanged, [&changed] { ++changed; });
        c.fill(&combo);
        QList<Entry> entries = entriesOf(combo);
        if (!c.clears) {
            // value(0) gives a default entry on an empty list, so a filler that wrongly cleared
            // the box fails here instead of reading out of range.
            ASSERT_EQ(entries.value(0), (Entry{QStringLiteral("前"), 99}))
                << c.name << ": appended after the old entry";
            // With the old entry gone, both kinds of filler are checked from index 0 on.
            entries.removeFirst();
        }
        // Has to be an ASSERT: first() and last() below need a list that is not empty.
        ASSERT_EQ(entries.size(), c.count) << c.name;
        EXPECT_EQ(entries.first(), c.first) << c.name;
        EXPECT_EQ(entries.last(), c.last) << c.name;
        // The codes run without gaps: Ruikei has 5 entries coded 0 to 4, JijyoNaiyo has 4 coded 1
        // to 4.
        for (int i = 1; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].code, entries[i - 1].code + 1) << c.name << " entry " << i;
        // Matters most for the fillers that clear: the first item added to an emptied box would
        // become current, so they must end at -1 again without signalling.
        EXPECT_EQ(combo.currentIndex(), -1) << c.name << ": filling selects nothing";
        EXPECT_EQ(changed, 0) << c.name;
    }
}

TEST(ListFillers, FillYoutoComboAppendsTheUseNamesOfTheRegionKind) {
    QComboBox combo;
    combo.addItem(QStringLiteral("前"), 7);
    combo.setCurrentIndex(0);
    // The second argument is the region kind. Kind 2 has a single name, which lands behind the old
    // entry with code 1.
    FillYoutoCombo(&combo, 2);
    EXPECT_EQ(entriesOf(combo), (QList<Entry>{{QStringLiteral("前"), 7}, {QStringLiteral("別荘地域"), 1}}));
    EXPECT_EQ(combo.currentIndex(), 0) << "the selection stays";

    QComboBox kind5;
    FillYoutoCombo(&kind5, 5);
    ASSERT_EQ(kind5.count(), 6);
    EXPECT_EQ(entriesOf(kind5).last(), (Entry{QStringLiteral("小規模開発地域（郊外路線商業地域）"), 6}));

    // Numbers outside the known kinds add nothing and raise no error.
    for (int outside : {0, 9}) {
        QComboBox none;
        FillYoutoCombo(&none, outside);
        EXPECT_EQ(none.count(), 0) << outside;
    }

    // The same fillers take a QListWidget too. Kind 3 adds 5 rows and the region list 8, giving
    // 13. Row 4 is the last of the first group with code 5, and row 11 is the seventh of the
    // second group (11 - 5 + 1) with code 7.
    QListWidget list;
    FillYoutoCombo(&list, 3);
    FillChiikiKbnCombo(&list);
    ASSERT_EQ(list.count(), 13);
    EXPECT_EQ(list.item(4)->text(), QStringLiteral("郊外路線商業地域"));
    EXPECT_EQ(list.item(4)->data(Qt::UserRole).toInt(), 5);
    EXPECT_EQ(list.item(11)->text(), QStringLiteral("田地地域"));
    EXPECT_EQ(list.item(11)->data(Qt::UserRole).toInt(), 7);
}

TEST(DisableImNumSpin, TakesTheButtonsOffEveryNumberBoxOfTheForm) {
    QWidget form;
    auto* direct = new QSpinBox(&form);
    auto* frame = new QFrame(&form);
    // Sits inside the frame, so a search of the form's direct children would miss it.
    auto* nested = new QDoubleSpinBox(frame);
    // QDateEdit is a QAbstractSpinBox as well, so a search by that base class would strip its
    // arrows too.
    auto* date = new QDateEdit(&form);
    DisableImNumSpin(&form);
    EXPECT_EQ(direct->buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_EQ(nested->buttonSymbols(), QAbstractSpinBox::NoButtons);
    // Only number boxes: a date box keeps its arrows.
    EXPECT_EQ(date->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    // A null form is accepted. Nothing is asserted; the call passes by returning.
    DisableImNumSpin(nullptr);
}

TEST(SortLvwByColumn, FirstClickSortsAscendingAndTheSameColumnTogglesTheOrder) {
    QTreeWidget lvw;
    lvw.setColumnCount(2);
    for (const auto& [a, b] : {std::pair{"2", "b"}, {"3", "a"}, {"1", "c"}})
        new QTreeWidgetItem(&lvw, {QString::fromLatin1(a), QString::fromLatin1(b)});
    // Joins the texts of one column from top to bottom, so a row order becomes a short string such
    // as 321.
    const auto column = [&lvw](int c) {
        QString s;
        for (int i = 0; i < lvw.topLevelItemCount(); ++i)
            s += lvw.topLevelItem(i)->text(c);
        return s;
    };
    QHeaderView* header = lvw.header();
    // Wired as the list screens wire it: the header's own click handling runs first.
    ConnectLvwSort(&lvw);
    // A header emits sectionClicked for mouse clicks only while its sections are clickable.
    header->setSectionsClickable(true);
    lvw.resize(300, 200);
    // The tree has to be shown and wide enough for the header to be laid out, or the click
    // positions would miss their sections.
    lvw.show();

    struct Click {
        int column;
        const char* order;  // column 0 read top to bottom
        Qt::SortOrder indicator;
    };
    // Each click starts from the order and indicator the one before left, so the sequence matters.
    // Sorting 2b, 3a, 1c by the second column gives a, b, c, which reads 321 in column 0.
    const Click clicks[] = {
        {1, "321", Qt::AscendingOrder},                                   // b column: a, b, c
        {1, "123", Qt::DescendingOrder},                                  // c, b, a
        {1, "321", Qt::AscendingOrder},  {0, "123", Qt::AscendingOrder},  // another column starts ascending
        {0, "321", Qt::DescendingOrder},
    };
    for (const Click& c : clicks) {
        // The middle of the section, well away from its edges, where a press would start a resize
        // instead of a click.
        const QPoint centre(header->sectionViewportPosition(c.column) + header->sectionSize(c.column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        EXPECT_EQ(column(0), QString::fromLatin1(c.order)) << "column " << c.column;
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), c.column);
        EXPECT_EQ(header->sortIndicatorOrder(), c.indicator);
    }
}

TEST(ConnectLvwSort, AHeaderClickSortsOnlyWhileTheConditionHolds) {
    QTreeWidget lvw;
    for (const char* text : {"2", "3", "1"})
        new QTreeWidgetItem(&lvw, {QString::fromLatin1(text)});
    bool sortable = false;
    // The condition is captured by reference and has to be asked at the time of each click, as it
    // changes between the two below.
    ConnectLvwSort(&lvw, [&sortable] { return sortable; });
    const auto firstText = [&lvw] { return lvw.topLevelItem(0)->text(0); };

    emit lvw.header()->sectionClicked(0);
    EXPECT_EQ(firstText(), QStringLiteral("2"));
    sortable = true;
    // Ends ascending, so the refused click before it did not count as the first half of a toggle.
    emit lvw.header()->sectionClicked(0);
    EXPECT_EQ(firstText(), QStringLiteral("1"));
}

TEST(ConnectLvwOpen, AClickEnablesOpenAndADoubleClickOpensOnlyASelection) {
    QTreeWidget lvw;
    lvw.setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* item = new QTreeWidgetItem(&lvw, {QStringLiteral("A")});
    QPushButton open;
    open.setEnabled(false);
    int opened = 0;
    ConnectLvwOpen(&lvw, &open, [&opened] { ++opened; });

    // The signals are emitted by hand, which leaves the selection alone and makes a double click
    // without a selected row possible.
    emit lvw.itemDoubleClicked(item, 0);  // nothing selected: nothing happens
    EXPECT_FALSE(open.isEnabled());
    EXPECT_EQ(opened, 0);

    emit lvw.itemClicked(item, 0);
    EXPECT_TRUE(open.isEnabled());
    EXPECT_EQ(opened, 0);

    // Disabled again so that the double click has to enable the button by itself.
    open.setEnabled(false);
    item->setSelected(true);
    emit lvw.itemDoubleClicked(item, 0);
    EXPECT_TRUE(open.isEnabled());
    EXPECT_EQ(opened, 1);
}

}  // namespace

namespace {

TEST(ListFillers, TheUrgencyListTakesTheRowTitlesOfRateTableKindOne) {
    pel::test::TestApp app;
    DatabasePtr db = test::makeRecordDatabase(app.path(QStringLiteral("ZanchiRitu.MDB")),
                                              {&ClsTZanchiRitu::definition(), &ClsTZanchiRituKakusa::definition()});
    // Kind 2 is stored first, with a title of its own that must not turn up in the list for kind
    // 1.
    for (const auto& [kind, titles] : {std::pair{2, QStringList{QStringLiteral("売却")}},
                                       std::pair{1, QStringList{QStringLiteral("急を要する"), QStringLiteral("普通")}}}) {
        ClsTZanchiRitu head;
        head.Clear();
        head.setCOLDATA(QStringLiteral("F_KBN"), kind);
        ASSERT_TRUE(head.InsertRec(*db));
        for (int r = 0; r < titles.size(); ++r) {
            ClsTZanchiRituKakusa cell;
            cell.Clear();
            // Ties the cell to its head record. The code is read from the head after its insert
            // has succeeded.
            cell.setCOLDATA(QStringLiteral("F_PARENT_CODE"), head.COLDATA(QStringLiteral("F_CODE")));
            // Titles start at row 3, so the two of kind 1 lie in rows 3 and 4, and the list is
            // expected in that order.
            cell.setCOLDATA(QStringLiteral("F_ROW"), r + 3);
            cell.setCOLDATA(QStringLiteral("F_COL"), 3);
            cell.setCOLDATA(QStringLiteral("F_ROW_TITLE"), titles.at(r));
            ASSERT_TRUE(cell.InsertRec(*db));
        }
    }
    QComboBox combo;
    combo.addItem(QStringLiteral("前の項目"));
    FillZanchiRituTitleCombo(&combo, *db);
    EXPECT_EQ(entriesOf(combo), (QList<Entry>{{QStringLiteral("急を要する"), 0}, {QStringLiteral("普通"), 0}}));

    // The box still holds two titles from the first call, so the count of 0 shows that clearing
    // does not depend on the query succeeding.
    db->execute(QStringLiteral("DROP TABLE T_ZANCHIRITUKAKUSA"));
    FillZanchiRituTitleCombo(&combo, *db);
    EXPECT_EQ(combo.count(), 0) << "a failing query leaves the list empty, without an error";
}

}  // namespace
