/*
 * Takes comparables from a text file into the database in two steps that share one grid. Listing
 * fills the grid from the file and puts a tick column in front; importing walks the same grid,
 * reads each ticked row back into an importer's record and writes it as a unit of its own. The
 * grid is the only link between the steps, so the kind and bHeisei23 must be the same in both, or
 * cells would be read against another layout. Land-price points and case files take separate
 * paths, chosen by the kind. A separate check decides beforehand whether the target folder can be
 * used.
 */
#include "core/imports/FileImport.h"

#include "core/imports/ImportSource.h"

#include "core/common/ClaSpread.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/exchange/UniFmtBase.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/imports/CaseFileImport.h"
#include "core/imports/ImportFiles.h"
#include "core/imports/LandPriceImport.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/reference/ClsSPDKouki.h"

namespace pel {

namespace {

// Whatever is neither 1 nor 2 takes the case file path, both when listing and when importing.
bool isLandPrice(qint32 eHikakuKbn) {
    return eHikakuKbn == 1 || eHikakuKbn == 2;
}

void warnMissing(const QString& szPath) {
    MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n") + szPath +
               QStringLiteral("\r\nには指定したCSVﾌｧｲﾙが存在しません。指定し直してください。"),
           vbOKOnly | vbExclamation);
}

bool ticked(ClaSpread& obSpd, qint32 lnRow) {
    return CBool(obSpd.CellValue(1, lnRow));
}

// The grid is set up before the file is looked for, unlike in listCaseFile, where a missing file
// leaves the earlier listing standing. The rows are read from the copy, not from the file chosen.
void listLandPrice(ClaSpread& obSpd, qint32 eHikakuKbn, const QString& szPath) {
    ClsSPDKouki listing;
    listing.StartObject(obSpd);
    listing.InitSpread();
    if (!FileExists(szPath)) {
        warnMissing(szPath);
        return;
    }
    const QString copy = PrepareImportCopy(szPath);
    if (copy.isEmpty())
        throw VbError(vberr::FileNotFound, QStringLiteral("ファイルをコピーできません。"));
    listing.File2SpreadEx(copy, eHikakuKbn);
}

void listCaseFile(ClaSpread& obSpd, qint32 eHikakuKbn, bool bHeisei23, const QString& szFolder) {
    const QString path = AddBackslash(szFolder) + CaseFileName(eHikakuKbn);
    if (!FileExists(path)) {
        warnMissing(path);
        return;
    }
    // The copy is kept as every listing keeps one; the file is read where it lies.
    if (PrepareImportCopy(path).isEmpty())
        throw VbError(vberr::FileNotFound, QStringLiteral("ファイルをコピーできません。"));
    // Emptied before the layout check, so a file refused below leaves an empty grid and no rows of
    // an earlier listing that could still be ticked.
    obSpd.Spd().setMaxCols(0);
    obSpd.Spd().setMaxRows(0);
    const CaseFileKind kind = CaseFileKindFor(eHikakuKbn, bHeisei23);
    const std::unique_ptr<UniFmtBase> reader = MakeCaseFileRecord(kind, path);
    // The number of fields must match the layout exactly, since cells are later matched to layout
    // columns by position alone.
    if (CountFileFields(path) != reader->DataCnt()) {
        MsgBox(QStringLiteral("このファイルは取り込みできません。\r\n"), vbOKOnly | vbExclamation);
        return;
    }
    reader->InitSpread(obSpd);
    // The cast relies on MakeCaseFileRecord giving a clsUniFmt2011 for this kind.
    if (kind == CaseFileKind::ToriJirei2011)
        static_cast<clsUniFmt2011&>(*reader).File2SpreadJIREI(obSpd, path);
    else
        reader->File2Spread(obSpd, path);
    // Inserted after the reader has filled the grid, which moves layout column k from grid column
    // k + 2 to k + 3, where setRecordFromGrid expects it.
    obSpd.InsertCol(1, 1);
    obSpd.SetupCellTypeCheck(1, -1, true);
    obSpd.setCellValue(1, 0, QStringLiteral("印"));
    obSpd.setColWidth(1, 5);
    if (obSpd.Spd().MaxRows() > 0)
        obSpd.MoveActiveCell(1, 1);
}

}  // namespace

bool CheckImportTarget(const QString& szPath) {
    const QString folder = AddBackslash(szPath);
    // An empty card path is ruled out in the test below; otherwise the bare name "Mst.MDB" would
    // be looked up.
    const QString card = AddBackslash(GetCardMDBPath());
    const QString mst = QStringLiteral("Mst.MDB");
    // Masters live in the card folder; a folder may also hold its own.
    if (!FileExists(folder + mst) && !(!card.isEmpty() && FileExists(card + mst))) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n") + szPath +
                   QStringLiteral("\r\nには当ｼｽﾃﾑのﾏｽﾀﾃﾞｰﾀが存在しません。ﾏｽﾀを設定してください。"),
               vbOKOnly | vbExclamation);
        return false;
    }
    // The card folder needs no title page, so Osmira.MDB is not looked at for it.
    if (IsSamePath(folder, card))
        return true;
    // Stays false both when there is no Osmira.MDB and when row 1 is not found, so the two share
    // the warning at the end. A file that is refused or cannot be read returns earlier, so that
    // this warning does not follow its own.
    bool titled = false;
    const QString osmira = folder + QStringLiteral("Osmira.MDB");
    if (FileExists(osmira)) {
        // A case folder may come from a colleague: its case file is read with the checks and
        // bounds of a file from elsewhere, and what is wrong with it is said once, naming it.
        ClsTOMTitle title;
        SourceDatabase source(osmira, {{WholeTable(title)}, QString(), false});
        if (!source.usable())
            return false;
        try {
            title.Clear();
            // ReadPrimary looks the row up by the key set in the record, so F_CODE has to be set
            // after Clear and before the read.
            title.setCOLDATA(QStringLiteral("F_CODE"), 1);
            titled = title.ReadPrimary(source.db());
        } catch (const VbError& e) {
            MsgBox(e.description(), vbOKOnly | vbExclamation);
            return false;
        }
    }
    if (!titled)
        MsgBox(QStringLiteral("表題登録が行われていません。表題登録を先に行ってください。"), vbOKOnly | vbExclamation);
    return titled;
}

void ListImportFile(ClaSpread& obSpd, qint32 eHikakuKbn, bool bHeisei23, const QString& szSource) {
    if (szSource.isEmpty())
        return;
    // Errors of either listing end here in the error box and do not reach the caller; the grid may
    // then hold only part of the file.
    try {
        if (isLandPrice(eHikakuKbn))
            listLandPrice(obSpd, eHikakuKbn, szSource);
        else
            listCaseFile(obSpd, eHikakuKbn, bHeisei23, szSource);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

qint32 CountTickedRows(ClaSpread& obSpd) {
    qint32 count = 0;
    for (qint32 row = 1; row <= obSpd.Spd().MaxRows(); ++row)
        count += ticked(obSpd, row) ? 1 : 0;
    return count;
}

void ImportTickedRows(ClaSpread& obSpd, Database& obDB, qint32 eHikakuKbn, bool bHeisei23,
                      const ImportProgress& progress) {
    // Counted before anything is asked, as the number goes into the question and sets the length
    // of the progress.
    const qint32 count = CountTickedRows(obSpd);
    if (count == 0) {
        MsgBox(QStringLiteral("取り込むﾃﾞｰﾀのﾁｪｯｸをいれてください！"), vbOKOnly | vbExclamation);
        return;
    }
    // The second button, No, is the default, so a stray Enter does not start the import.
    if (MsgBox(QStringLiteral("印にﾁｪｯｸを入れた%1件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？").arg(count),
               vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return;

    ImportTally tally;
    progress.begin(count);
    try {
        // Exactly one of the two importers is made, and the loop tells the kinds apart by whether
        // points is set. One importer serves all rows, its record being filled anew for each.
        std::unique_ptr<LandPriceImport> points;
        std::unique_ptr<CaseFileImport> cases;
        if (isLandPrice(eHikakuKbn))
            points = std::make_unique<LandPriceImport>(obDB, eHikakuKbn);
        else
            cases = std::make_unique<CaseFileImport>(obDB, CaseFileKindFor(eHikakuKbn, bHeisei23));
        runUnits(obDB, [&] {
            for (qint32 row = 1; row <= obSpd.Spd().MaxRows(); ++row) {
                if (!ticked(obSpd, row))
                    continue;
                if (points) {
                    const bool whole = points->setRecordFromGrid(obSpd, row);
                    tally.add(points->importRecord(!whole));
                } else {
                    // False means that the grid refused a number. It is passed on as bRefused, so
                    // the row is counted as failed and no 0 is stored in place of the number.
                    const bool whole = cases->setRecordFromGrid(obSpd, row);
                    tally.add(cases->importRecord(!whole));
                }
                // Unticked rows have already been passed over, so a full run makes exactly as many
                // steps as were announced to begin.
                progress.step();
            }
        });
    } catch (const std::exception& e) {
        // The progress is closed before the error box opens. The tally is not shown after an
        // error, though rows written earlier stay.
        progress.done();
        ShowUnknownError(e, kContactText);
        return;
    }
    progress.done();
    ShowEndMessage(tally, QStringLiteral("取込が完了しました！"));
}

}  // namespace pel
