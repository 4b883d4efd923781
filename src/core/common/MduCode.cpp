/*
 * Fills the numbered code lists held by AppContext from the sections of Code.Ini and answers
 * lookups in them. A list's number, counted from 1, selects its section name and its place in the
 * shared lists. Counts and names come from memory alone, so a load has to run first.
 */
#include "core/common/MduCode.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/VbError.h"

namespace pel {

namespace {

// The position is the list number minus one: 1 is 資格, 2 is 役職. Inserting or moving an entry
// renumbers the lists after it.
const char16_t* const kSections[kCodeListCount] = {
    u"資格",
    u"役職",
    u"土地用途区分",
    u"形状",
    u"平坦",
    u"構造",
    u"方位",
    u"舗装状況",
    u"駅前区分",
    u"道路の種類",
    u"側道等接面状況",
    u"水道",
    u"ガス",
    u"下水道",
    u"近接区分",
    u"区域区分",
    u"用途地域",
    u"防火",
    u"その他の地域・地区等",
    u"高度区分",
    u"林地地域",
    u"高低位置",
    u"森林法",
    u"公園法",
    u"自然環境等",
    u"宅地－個別要因",
    u"宅地－地域要因",
    u"宅地見込－個別要因",
    u"宅地見込－地域要因",
    u"林地－個別要因",
    u"林地－地域要因",
    u"搬出方法",
    u"地域特性",
    u"土地の種別",
    u"宅地類型",
    u"取引時点",
    u"事情内容",
    u"契約当事者",
    u"自己取扱",
    u"取引当事者",
    u"舗装の状態",
    u"系統・連続性",
    u"水道詳細",
    u"ガス詳細",
    u"下水道詳細",
    u"画地高低差",
    u"有無",
    u"良否",
    u"強弱",
    u"高低",
    u"多少",
    u"林地類型",
    u"保安林の種類",
    u"斜面型",
    u"斜面の位置",
    u"土壌の良否",
    u"地質",
    u"崩壊状態",
    u"資料の確認",
    u"接面状況",
    u"縄状態",
    u"用途",
    u"地上地下",
    u"賃貸",
    u"内装",
    u"品等",
    u"新築中古",
};

// Null marks a number out of range; each caller chooses its own answer to that.
QList<CodeEntry>* listOf(int no) {
    if (no < 1 || no > kCodeListCount)
        return nullptr;
    return &AppContext::current().codeLists().lists[no - 1];
}

// The line cut at its first maxCommas commas; what follows the last of them stays one field.
QStringList splitFields(const QString& line, qsizetype maxCommas) {
    QStringList fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < maxCommas; ++i) {
        const qsizetype comma = line.indexOf(QLatin1Char(','), start);
        if (comma < 0)
            break;
        fields << line.mid(start, comma - start);
        start = comma + 1;
    }
    // Added even for an empty line, so the result has at least one field and first() can be called
    // on it.
    fields << line.mid(start);
    return fields;
}

}  // namespace

QString codeListSection(int no) {
    return no < 1 || no > kCodeListCount ? QString() : QString::fromUtf16(kSections[no - 1]);
}

namespace {

// The list from its section's text as ReadIniSection gives it.
void fillCodeList(QList<CodeEntry>& list, const QString& section) {
    // Cleared before the empty check, so a section without text leaves an empty list, not the
    // earlier entries.
    list.clear();
    if (section.isEmpty())
        return;
    const QStringList lines = section.split(QChar(u'\0'));
    // The first line tells the shape of the whole list: with two commas the middle field is a
    // group and the name comes third.
    const qsizetype commas = lines.first().count(QLatin1Char(','));
    // "1,A" has one comma and takes field 1 as the name; "1,G,A" has two and takes field 2.
    const qsizetype nameField = commas == 1 ? 1 : 2;
    for (const QString& line : lines) {
        // Cutting by the first line's count keeps later commas in the name: after "1,A", the line
        // "2,B,C" gives "B,C".
        const QStringList fields = splitFields(line, commas);
        // value() gives an empty name when a line has too few fields.
        list.append(CodeEntry{fields.first(), fields.value(nameField)});
    }
}

QString codeIniPath() {
    return findProgramFile(QStringLiteral("Code.Ini"));
}

}  // namespace

void LoadCodeList(int no) {
    if (QList<CodeEntry>* list = listOf(no))
        fillCodeList(*list, ReadIniSection(codeListSection(no), codeIniPath()));
}

void LoadCodeLists() {
    QStringList sections;
    for (int no = 1; no <= kCodeListCount; ++no)
        sections << codeListSection(no);
    // The texts are matched to lists by position, so they must come back one per section in the
    // order asked.
    const QStringList texts = ReadIniSections(sections, codeIniPath());
    for (int no = 1; no <= kCodeListCount; ++no)
        fillCodeList(*listOf(no), texts.at(no - 1));
}

qint32 CodeListCount(int no) {
    const QList<CodeEntry>* list = listOf(no);
    return list ? qint32(list->size()) : 0;
}

QString CodeListName(int no, int index) {
    const QList<CodeEntry>* list = listOf(no);
    // Here a bad list number raises, where CodeListCount answers 0. With three entries, index 3
    // reads at(2), and 0 or 4 raises.
    if (!list || index < 1 || index > list->size())
        raiseVbError(vberr::SubscriptOutOfRange);
    return list->at(index - 1).name;
}

}  // namespace pel
