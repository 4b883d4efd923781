#pragma once

#include <QString>

namespace pel {

class ClsYouinAll;
class TableRecord;

// What the form-6 pages read of a loaded factor model: the tree of the standard row (1) and the
// compared lands (2 .. TreeCnt), their records, contents, ranks and decided differentials. The
// pages change nothing through it. YouinForm6Model reads a ClsYouinAll; tests give the pages a
// model made from a table of items.
class Form6Model {
public:
    virtual ~Form6Model() = default;
    virtual qint32 TreeCnt() = 0;
    // Region kind 1 to 8 of the standard row.
    virtual qint32 ChiikiKbn() = 0;
    // The use name of the standard row; raises on an empty tree.
    virtual QString YoutoName() = 0;
    // Row kind of the tree row (1 neighbourhood area … 7 income case); 0 when there is none.
    virtual qint32 DataKbn(qint32 lnTBLIndex) = 0;
    // The record of the tree row; nullptr when there is none.
    virtual const TableRecord* DataObj(qint32 lnTBLIndex) = 0;
    virtual QString DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) = 0;
    virtual QString RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) = 0;
    virtual QString ShuseiKakusaString(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                       qint16 lnKBN, const QString& szRank) = 0;
    virtual QString ShuseiKakusaString2(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                        qint16 lnKBN, const QString& szRank) = 0;
    virtual QString JyokenShuseiKakusaString(qint32 lnTreeIndex, const QString& szJyokenName) = 0;
    virtual QString TotalShuseiKakusaString(qint32 lnTreeIndex) = 0;
    virtual QString PrintFugouFromIndex(qint32 lnTBLIndex) = 0;
};

// The road of prospective residential land (道路の位置・規模・系統等) is rated on its own row or, for
// a land fronting the road, on the row 道路の位置・規模・系統等-接面のとき, and the condition's ratio
// takes whichever of the two holds the rating. The item a page prints for the road of the tree
// row under the condition: the fronting row when it is rated (a rank or a non-zero differential)
// and the road row is not, else the road row. Errors of the model go to the caller.
QString RatedRoadItem(Form6Model& obYouin, qint32 lnTBLIndex, const QString& szJyokenName);

// The form-6 view of a ClsYouinAll, which stays the caller's.
class YouinForm6Model : public Form6Model {
public:
    explicit YouinForm6Model(ClsYouinAll& obYouin) : m_youin(obYouin) {}
    qint32 TreeCnt() override;
    qint32 ChiikiKbn() override;
    QString YoutoName() override;
    qint32 DataKbn(qint32 lnTBLIndex) override;
    const TableRecord* DataObj(qint32 lnTBLIndex) override;
    QString DataValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) override;
    QString RankValue(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) override;
    QString ShuseiKakusaString(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                               qint16 lnKBN, const QString& szRank) override;
    QString ShuseiKakusaString2(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName,
                                qint16 lnKBN, const QString& szRank) override;
    QString JyokenShuseiKakusaString(qint32 lnTreeIndex, const QString& szJyokenName) override;
    QString TotalShuseiKakusaString(qint32 lnTreeIndex) override;
    QString PrintFugouFromIndex(qint32 lnTBLIndex) override;

private:
    ClsYouinAll& m_youin;
};

}  // namespace pel
