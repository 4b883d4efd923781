/*
 * Forwards the reads of the form-6 pages to a loaded ClsYouinAll, and chooses which of two road
 * items a page prints. The view holds no data of its own: each call goes straight to the
 * referenced model with its arguments unchanged, and errors pass through to the caller.
 * RatedRoadItem works on the abstract model instead, so it gives the same answer for a model made
 * from a table.
 */
#include "core/reports/form6/Form6Model.h"

#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/vb/VbString.h"

namespace pel {

qint32 YouinForm6Model::TreeCnt() {
    return m_youin.TreeCnt();
}

qint32 YouinForm6Model::ChiikiKbn() {
    return m_youin.ChiikiKbn();
}

QString YouinForm6Model::YoutoName() {
    return m_youin.YoutoName();
}

qint32 YouinForm6Model::DataKbn(qint32 lnTBLIndex) {
    return m_youin.DataKbn(lnTBLIndex);
}

const TableRecord* YouinForm6Model::DataObj(qint32 lnTBLIndex) {
    return m_youin.DataObj(lnTBLIndex);
}

QString YouinForm6Model::DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    return m_youin.DataValue(lnTBLIndex, szJyokenName, szKomokuName);
}

QString YouinForm6Model::RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    return m_youin.RankValue(lnTBLIndex, szJyokenName, szKomokuName);
}

QString YouinForm6Model::ShuseiKakusaString(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                            qint16 lnKBN, const QString& szRank) {
    return m_youin.ShuseiKakusaString(lnTBLIndex, szJyokenName, szKomokuName, lnKBN, szRank);
}

QString YouinForm6Model::ShuseiKakusaString2(qint32 lnTBLIndex, const QString& szJyokenName,
                                             const QString& szKomokuName, qint16 lnKBN, const QString& szRank) {
    return m_youin.ShuseiKakusaString2(lnTBLIndex, szJyokenName, szKomokuName, lnKBN, szRank);
}

QString YouinForm6Model::JyokenShuseiKakusaString(qint32 lnTreeIndex, const QString& szJyokenName) {
    return m_youin.JyokenShuseiKakusaString(lnTreeIndex, szJyokenName);
}

QString YouinForm6Model::TotalShuseiKakusaString(qint32 lnTreeIndex) {
    return m_youin.TotalShuseiKakusaString(lnTreeIndex);
}

QString YouinForm6Model::PrintFugouFromIndex(qint32 lnTBLIndex) {
    return m_youin.PrintFugouFromIndex(lnTBLIndex);
}

namespace {

// A rank of blanks does not count. The differential is asked for only when the rank is blank, and
// it counts when its number is not zero, whatever its sign.
bool rated(Form6Model& obYouin, qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) {
    return !Trim(obYouin.RankValue(lnTBLIndex, szJyokenName, szKomokuName)).isEmpty() ||
           NzVal(obYouin.ShuseiKakusaString(lnTBLIndex, szJyokenName, szKomokuName, 0, QString())) != 0;
}

}  // namespace

QString RatedRoadItem(Form6Model& obYouin, qint32 lnTBLIndex, const QString& szJyokenName) {
    const QString road = QStringLiteral("道路の位置・規模・系統等");
    const QString fronting = QStringLiteral("道路の位置・規模・系統等-接面のとき");
    // The road row wins when both rows are rated and when neither is. With a blank rank and a
    // differential of 0 on the road row and a rank on the fronting row, the fronting row is taken.
    if (!rated(obYouin, lnTBLIndex, szJyokenName, road) && rated(obYouin, lnTBLIndex, szJyokenName, fronting))
        return fronting;
    return road;
}

}  // namespace pel
