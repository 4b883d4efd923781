/*
 * Fills a grid with the points of a land-price file and gives every column a cell type that suits
 * its field. InitSpread takes captions and names from a ClsBrenvikKouki record and looks up the
 * number format by column name. File2SpreadEx then opens the file with a fresh reader, and
 * loadPoints copies it line by line into the columns laid out before. StartObject has to come
 * first, since both go through the wrapper it keeps.
 */
#include "core/records/reference/ClsSPDKouki.h"

#include "core/common/ClaSpread.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/ClsTextFile.h"
#include "core/records/reference/ClsBrenvikKouki.h"

#include <vector>

namespace pel {

namespace {

// The cells of the number fields, by field; every other field is text.
struct NumberCells {
    QStringList columns;
    qint16 decimals;
    // The limits stay text and go to the grid call as they are; their decimals agree with the
    // decimals member.
    QString minimum;
    QString maximum;
};

const std::vector<NumberCells>& numberCells() {
    static const std::vector<NumberCells> cells = {
        {{"F_KEN_CODE", "F_SHI_CODE", "F_NUMBER2"}, 0, "0", "99999"},
        {{"F_NUMBER3"}, 0, "0", "999999"},
        {{"F_CHISEKI", "F_SHIDO"}, 2, "-999999999.99", "999999999.99"},
        {{"F_MAGUCHI_RITSU", "F_OKUYUKI_RITSU", "F_FUKUIN"}, 1, "-999999999.9", "999999999.9"},
        {{"F_F", "F_B", "F_EKI_KYORI", "F_KENPEI", "F_SHITEI_YOUSEKI", "F_KIJUN_YOUSEKI", "F_BAS_SEKKIN",
          "F_SHURAKU_SEKKIN", "F_HANSHUTSU_KYORI"},
         0, "-999999999", "999999999"},
        {{"F_KAKAKU"}, 0, "-99999999999", "99999999999"},
    };
    return cells;
}

// Null means that the field gets a text cell. Otherwise the pointer leads into the static table
// and stays valid, so a column has to be listed in one group only: the first match wins.
const NumberCells* numberCellsOf(const QString& column) {
    for (const NumberCells& cells : numberCells()) {
        if (cells.columns.contains(column))
            return &cells;
    }
    return nullptr;
}

constexpr qint32 kPublishedPoints = 1;
constexpr qint32 kBenchmarkPoints = 2;

constexpr qint32 kTextLength = 250;
constexpr qint16 kAnyCharacter = 6;
constexpr double kCaptionHeight = 30;

}  // namespace

ClsSPDKouki::ClsSPDKouki() = default;

// Defined here, where ClsBrenvikKouki is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
ClsSPDKouki::~ClsSPDKouki() = default;

bool ClsSPDKouki::StartObject(ClaSpread& obSh) {
    m_sheet = &obSh;
    return false;
}

// Raises instead of following a null pointer; InitSpread and File2SpreadEx turn that into False.
ClaSpread& ClsSPDKouki::sheet() const {
    if (!m_sheet)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return *m_sheet;
}

bool ClsSPDKouki::InitSpread() {
    try {
        ClaSpread& sh = sheet();
        // Needed here only for its column names and titles, so a reader left by an earlier file
        // serves as well.
        if (!m_reader)
            m_reader = std::make_unique<ClsBrenvikKouki>();
        const ClsBrenvikKouki& fields = *m_reader;
        const qint32 cols = fields.ItemCount() + 1;
        sh.Spd().setMaxRows(0);
        sh.Spd().setMaxCols(cols);

        // The types are set while the grid has no rows, and loadPoints sets none, so these column
        // settings must carry over to the rows it inserts.
        sh.SetupCellTypeCheck(1, -1, true);
        sh.setCellValue(1, 0, QStringLiteral("印"));
        for (qint32 k = 1; k <= fields.ItemCount(); ++k) {
            const qint32 col = k + 1;
            sh.setCellValue(col, 0, fields.ColTitle(k));
            // The maximum goes in before the minimum, the reverse of the struct's order.
            // F_CHISEKI, field 11, becomes column 12 with two decimals.
            if (const NumberCells* number = numberCellsOf(fields.ColName(k)))
                sh.SetupCellTypeFloat(col, -1, GridAlignRight, number->maximum, number->minimum, number->decimals,
                                      false, false);
            else
                sh.SetupCellTypeEdit(col, -1, GridAlignLeft, kTextLength, kAnyCharacter, GridCaseAsTyped, false);
        }
        // Comes after the captions are written, because the widths depend on them.
        for (qint32 col = 1; col <= cols; ++col)
            sh.SetupCellMaxWidth(col, 0, -1);
        sh.setRowHeight(0, kCaptionHeight);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ClsSPDKouki::File2SpreadEx(const QString& szPath, qint32 eHikakuKbn) {
    // A header with too few fields leaves the reader's date and kind untouched, so reusing the old
    // reader could carry over those of the previous file.
    m_reader = std::make_unique<ClsBrenvikKouki>();
    ClsBrenvikKouki& reader = *m_reader;
    if (!reader.ReadOpenText(szPath))
        return false;
    bool loaded = false;
    try {
        // Emptied before the kind is checked, which is why a refused file leaves no old rows
        // behind.
        sheet().Spd().setMaxRows(0);
        m_kakakuJiten = reader.KakakuJiten();
        loaded = loadPoints(reader, eHikakuKbn);
    } catch (const std::exception&) {
        loaded = false;
    }
    // Closed after a refused file too, so that the file is free again at once.
    reader.CloseText();
    return loaded;
}

bool ClsSPDKouki::loadPoints(ClsBrenvikKouki& reader, qint32 eHikakuKbn) {
    // A header without a year has no points to speak of.
    if (m_kakakuJiten.isEmpty())
        return true;
    const QString& kind = reader.KoujiKijunKbn();
    // Only the opposite kind is refused, so an unknown kind name passes both tests.
    if (eHikakuKbn == kPublishedPoints && kind == QStringLiteral("基準")) {
        MsgBox(QStringLiteral("基準地のデータです。ここで取り込みはできません。"), vbOKOnly | vbExclamation);
        return false;
    }
    if (eHikakuKbn == kBenchmarkPoints && kind == QStringLiteral("公示")) {
        MsgBox(QStringLiteral("公示地のデータです。ここで取り込みはできません。"), vbOKOnly | vbExclamation);
        return false;
    }

    ClaSpread& sh = sheet();
    while (!reader.EOFText()) {
        const qint16 read = reader.FileReadEx(false);
        if (read == ClsTextFile::kEndOfFile)
            break;
        if (read == ClsTextFile::kError)
            return false;
        // Tested before a row is inserted, so the closing line leaves no blank row.
        if (CDbl(reader.COLDATA("F_KEN_CODE")) == 0)
            break;
        sh.InsertRow(-3, 1);
        // The row count serves as the new row's number, which holds only while InsertRow appends
        // at the end.
        const qint32 row = sh.Spd().MaxRows();
        for (qint32 k = 1; k <= reader.ItemCount(); ++k)
            sh.setCellValue(k + 1, row, reader.COLDATA(k));
        sh.MoveActiveCell(1, row);
    }
    if (sh.Spd().MaxRows() >= 1)
        sh.MoveActiveCell(1, 1);
    return true;
}

}  // namespace pel
