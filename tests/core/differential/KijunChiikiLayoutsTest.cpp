/*
 * Checks the criteria grids that KijunChiikiLayout describes for kinds 1 to 8, both as a picture
 * and as something to type into. Each check asks for a layout by kind and youto, lets
 * BuildKijunGrid fill a GridModel from it, and then looks at the result. The whole-grid test
 * compares the text of KijunGridSnapshot with a hand-written table, while the others read the
 * locks and texts of single cells. KijunNextEntry is run with the wrap that KijunChiikiWrap gives
 * for the same kind, so layout and wrap have to agree. Kinds just outside the range must throw.
 */
#include "core/differential/KijunChiikiLayouts.h"

#include "core/platform/VbError.h"
#include "core/platform/grid/GridModel.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

// Goes through the same three steps for each case: describe the layout, build it into a fresh
// GridModel, write the model out as text. Because the model is local, nothing of one kind's grid
// can remain when the next kind is built. The text comes from the built model and not from the
// layout, so a fault in either shows up as a difference.
QString snapshot(qint32 kind, const char* youto) {
    GridModel grid;
    // The youto literals hold Japanese text in UTF-8, so they are decoded explicitly; an empty
    // literal gives an empty QString.
    BuildKijunGrid(grid, KijunChiikiLayout(kind, QString::fromUtf8(youto)));
    return KijunGridSnapshot(grid);
}

// The rows of each grid below its header line, as designed: per row the condition and item group
// (joined down over equal ones), the item, then per rank its entry cells (num: digits only, text:
// any text) and captions; a rank without entries shows "－" across its four columns.
struct GridCase {
    // Kind 3 stands in the table twice, so a case is identified by kind and youto together.
    qint32 kind;
    // Only the two cases of kind 3 carry a text here. They share most item rows but differ in
    // their entry cells: the row 官公署との接近性 stops at 普通 in one and runs through all five ranks in
    // the other.
    const char* youto;
    // One line per grid row in the notation of KijunGridSnapshot. A cell reads c<column>=<kind>,
    // then [columns x rows] when it covers more than one cell, then its text in quotes when it has
    // one. So c5=label[3x1] 'm以上' covers columns 5 to 7, and c1=label[1x4] covers four rows and is
    // listed in the first of them only. A column that is neither listed nor covered has no cell in
    // the layout.
    const char* rows;
};

// Columns 1 to 3 hold condition, item group and item; the five ranks follow with four columns
// each, starting at 4, 8, 12, 16 and 20. Inside a rank the order is from value, caption, to value,
// caption. Where more is better, as with 幅員, the first rank has only a from value (c4) and the
// last only a to value (c22, after a blank label over c20 and c21). Where less is better, as with
// distances, it is the reverse: c6 for the first rank and c20 for the last. Every row text must
// end in \n, since adjacent literals are simply joined.
const GridCase kGrids[] = {
    {1, "",
         "r1: c1=label[1x4] '街路条件' c2=label[1x4] '街路の幅員・構造等の状態' c3=label '幅員' c4=num c5=label[3x1] 'm以上' c8=label[4x1] '－' c12=num c13=label 'm以上～' c14=num c15=label 'm未満' c16=label[4x1] '－' c20=label[2x1] c22=num c23=label 'm未満'\n"
         "r2: c3=label '舗装' c4=text c5=label '舗装' c6=num c7=label '%' c8=label[4x1] '－' c12=text c13=label '舗装' c14=num c15=label '%' c16=label[4x1] '－' c20=text c21=label '舗装' c22=num c23=label '%'\n"
         "r3: c3=label '配置' c4=text[4x1] c8=label[4x1] '－' c12=text[4x1] c16=label[4x1] '－' c20=text[4x1]\n"
         "r4: c3=label '系統及び連続性' c4=text[4x1] c8=label[4x1] '－' c12=text[4x1] c16=label[4x1] '－' c20=text[4x1]\n"
         "r5: c1=label[1x4] '交通・接近条件' c2=label[1x2] '都心との距離及び交通施設の状態' c3=label '最寄駅への接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r6: c3=label '最寄駅から都心への接近性' c4=label[2x1] c6=num c7=label '時間未満' c8=num c9=label '時間以上' c10=num c11=label '時間未満' c12=num c13=label '時間以上' c14=num c15=label '時間未満' c16=num c17=label '時間以上' c18=num c19=label '時間未満' c20=num c21=label[3x1] '時間以上'\n"
         "r7: c2=label '商業施設の配置の状態' c3=label '最寄商業施設への接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r8: c2=label '学校・公園・病院等の配置の状態' c3=label '幼稚園、小学校、公園、病院、官公署等への接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r9: c1=label[1x2] '環境条件' c2=label[1x2] '各画地の面積・配置及び利用の状態' c3=label '画地の標準的面積' c4=num c5=label[3x1] '㎡超' c8=label[4x1] '－' c12=num c13=label '㎡超' c14=num c15=label '㎡以下' c16=label[4x1] '－' c20=label[2x1] c22=num c23=label '㎡以下'\n"
         "r10: c3=label '土地の利用度' c4=num c5=label[3x1] '%以上' c8=label[4x1] '－' c12=num c13=label '%以上' c14=num c15=label '%未満' c16=label[4x1] '－' c20=label[2x1] c22=num c23=label '%未満'\n"
         "r11: c1=label[1x2] 'その他' c2=label[1x2] 'その他' c3=label 'その他' c4=text[4x1] c8=label[4x1] '－' c12=text[4x1] c16=label[4x1] '－' c20=text[4x1]\n"
         "r12: c4=label[4x1] '－' c8=label[4x1] '－' c12=label[4x1] '－' c16=label[4x1] '－' c20=label[4x1] '－'\n"},
    {2, "",
         "r1: c1=label[1x2] '街路条件' c2=label[1x2] '街路の幅員・構造等の状態' c3=label '幅員' c4=num c5=label[3x1] 'm以上' c8=label[4x1] '－' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=label[4x1] '－' c20=label[2x1] c22=num c23=label 'm未満'\n"
         "r2: c3=label '構造' c4=text c5=label[3x1] '舗装' c8=label[4x1] '－' c12=text c13=label[3x1] '舗装' c16=label[4x1] '－' c20=text c21=label[3x1] '舗装'\n"
         "r3: c1=label[1x2] '交通・接近条件' c2=label[1x2] '都心との距離及び交通施設の状態' c3=label '交通施設との関係位置' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r4: c3=label '都心への接近性' c4=label[2x1] c6=num c7=label 'km未満' c8=label[4x1] '－' c12=num c13=label 'km以上' c14=num c15=label 'km未満' c16=label[4x1] '－' c20=num c21=label[3x1] 'km以上'\n"
         "r5: c1=label[1x2] '環境条件' c2=label '傾斜等の地勢の状態' c3=label '傾斜等の地勢の状態' c4=label[2x1] c6=num c7=label '度未満' c8=num c9=label '度以上' c10=num c11=label '度未満' c12=num c13=label '度以上' c14=num c15=label '度未満' c16=num c17=label '度以上' c18=num c19=label '度未満' c20=num c21=label[3x1] '度以上'\n"
         "r6: c2=label '各画地の面積配置の利用状態' c3=label '各画地の面積配置の状態' c4=label[2x1] c6=num c7=label '㎡未満' c8=label[4x1] '－' c12=num c13=label '㎡以上' c14=num c15=label '㎡未満' c16=label[4x1] '－' c20=num c21=label[3x1] '㎡以上'\n"},
    {3, "普通商業地域",
         "r1: c1=label[1x3] '街路条件' c2=label[1x3] '街路の状態' c3=label '幅員' c4=num c5=label[3x1] 'm以上' c9=label 'm以上' c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c17=label 'm以上' c19=label 'm未満' c20=label[2x1] c22=num c23=label 'm未満'\n"
         "r2: c3=label '舗装' c4=text c5=label '舗装' c6=num c7=label '%' c8=label[4x1] '－' c12=text c13=label '舗装' c14=num c15=label '%' c16=label[4x1] '－' c20=text c21=label '舗装' c22=num c23=label '%'\n"
         "r3: c3=label '歩道' c4=num c5=label[3x1] 'm以上' c8=label[4x1] '－' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=label[4x1] '－' c20=label[2x1] c22=num c23=label 'm未満'\n"
         "r4: c1=label[1x3] '交通・接近条件' c2=label[1x3] '顧客の交通手段の状態等' c3=label '最寄駅への接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r5: c3=label '官公署との接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label[3x1] 'm以上' c16=label[4x1] '－' c20=label[4x1] '－'\n"
         "r6: c3=label '主要幹線道路等との接近性' c4=label[2x1] c7=label 'm未満' c9=label 'm以上' c11=label 'm未満' c13=label 'm以上' c15=label 'm未満' c17=label 'm以上' c19=label 'm未満' c21=label[3x1] 'm以上'\n"
         "r7: c1=label 'その他' c4=label[4x1] '－' c8=label[4x1] '－' c12=label[4x1] '－' c16=label[4x1] '－' c20=label[4x1] '－'\n"},
    {3, "郊外路線商業地域",
         "r1: c1=label[1x3] '街路条件' c2=label[1x3] '街路の状態' c3=label '幅員' c4=num c5=label[3x1] 'm以上' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=label[2x1] c22=num c23=label 'm未満'\n"
         "r2: c3=label '舗装' c5=label '舗装' c7=label '%' c8=label[4x1] '－' c13=label '舗装' c15=label '%' c16=label[4x1] '－' c21=label '舗装' c23=label '%'\n"
         "r3: c3=label '歩道' c4=num c5=label[3x1] 'm以上' c8=label[4x1] '－' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=label[4x1] '－' c20=label[2x1] c22=num c23=label 'm未満'\n"
         "r4: c1=label[1x3] '交通・接近条件' c2=label[1x3] '顧客の交通手段の状態等' c3=label '最寄駅への接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r5: c3=label '官公署との接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r6: c3=label '主要幹線道路等との接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r7: c1=label 'その他' c4=label[4x1] '－' c8=label[4x1] '－' c12=label[4x1] '－' c16=label[4x1] '－' c20=label[4x1] '－'\n"},
    {4, "",
         "r1: c1=label[1x2] '街路条件' c2=label[1x2] '街路の幅員・構造等の状態' c3=label '幅員' c4=num c5=label[3x1] 'm以上' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=label[2x1] c22=num c23=label 'm未満'\n"
         "r2: c3=label '舗装' c4=text c5=label '舗装' c6=num c7=label '%' c8=text c9=label '舗装' c10=num c11=label '%' c12=text c13=label '舗装' c14=num c15=label '%' c16=text c17=label '舗装' c18=num c19=label '%' c20=text c21=label '舗装' c22=num c23=label '%'\n"
         "r3: c1=label[1x3] '交通・接近条件' c2=label[1x2] '輸送施設の整備状況' c3=label '都心への接近性' c4=label[2x1] c6=num c7=label 'km未満' c8=num c9=label 'km以上' c10=num c11=label 'km未満' c12=num c13=label 'km以上' c14=num c15=label 'km未満' c16=num c17=label 'km以上' c18=num c19=label 'km未満' c20=num c21=label[3x1] 'km以上'\n"
         "r4: c3=label '高速I.C.への接近性' c4=label[2x1] c6=num c7=label 'km未満' c8=num c9=label 'km以上' c10=num c11=label 'km未満' c12=num c13=label 'km以上' c14=num c15=label 'km未満' c16=num c17=label 'km以上' c18=num c19=label 'km未満' c20=num c21=label[3x1] 'km以上'\n"
         "r5: c2=label '労働力確保の難易' c3=label '主要交通機関との接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r6: c1=label '行政的条件' c2=label '行政上の助成及び規制の程度' c3=label '規制' c4=text[4x1] c8=text[4x1] c12=text[4x1] c16=text[4x1] c20=text[4x1]\n"
         "r7: c1=label 'その他' c4=label[4x1] '－' c8=label[4x1] '－' c12=label[4x1] '－' c16=label[4x1] '－' c20=label[4x1] '－'\n"},
    {5, "",
         "r1: c1=label[1x4] '交通・接近条件' c2=label[1x2] '都心との距離及び交通施設の状態' c3=label '最寄駅への接近性' c4=label[2x1] c6=num c7=label 'km未満' c8=num c9=label 'km以上' c10=num c11=label 'km未満' c12=num c13=label 'km以上' c14=num c15=label 'km未満' c16=num c17=label 'km以上' c18=num c19=label 'km未満' c20=num c21=label[3x1] 'km以上'\n"
         "r2: c3=label '最寄駅から都心への接近性' c4=label[2x1] c6=num c7=label 'km未満' c8=label[4x1] '－' c12=num c13=label 'km以上' c14=num c15=label 'km未満' c16=label[4x1] '－' c20=num c21=label[3x1] 'km以上'\n"
         "r3: c2=label '商業施設の配置の状態' c3=label '最寄商業施設への接近性' c4=label[2x1] c6=num c7=label 'km未満' c8=label[4x1] '－' c12=num c13=label 'km以上' c14=num c15=label 'km未満' c16=label[4x1] '－' c20=num c21=label[3x1] 'km以上'\n"
         "r4: c2=label '学校・公園・病院等の配置の状態' c3=label '幼稚園、小学校、公園、病院、官公署等' c4=label[2x1] c6=num c7=label 'km未満' c8=label[4x1] '－' c12=num c13=label 'km以上' c14=num c15=label 'km未満' c16=label[4x1] '－' c20=num c21=label[3x1] 'km以上'\n"
         "r5: c1=label 'その他' c2=label 'その他' c3=label 'その他' c4=text[4x1] c8=label[4x1] '－' c12=text[4x1] c16=label[4x1] '－' c20=text[4x1]\n"},
    {6, "",
         "r1: c1=label[1x4] '交通・接近条件' c2=label[1x4] '交通の便否及び林産物搬出の便否' c3=label '最寄駅への接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r2: c3=label '最寄集落への接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=label[4x1] '－' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=label[4x1] '－' c20=num c21=label[3x1] 'm以上'\n"
         "r3: c3=label '林道等の配置、構造等の状態' c4=text[4x1] c8=text[4x1] c12=text[4x1] c16=text[4x1] c20=text[4x1]\n"
         "r4: c3=label '最寄市場までの接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r5: c1=label[1x3] '自然的条件' c2=label[1x3] '標高・傾斜等の地勢の状態' c3=label '標高' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r6: c3=label '傾斜' c4=label[2x1] c6=num c7=label '度未満' c8=label[4x1] '－' c12=num c13=label '度以上' c14=num c15=label '度未満' c16=label[4x1] '－' c20=num c21=label[3x1] '度以上'\n"
         "r7: c3=label '斜面の型' c4=text[4x1] c8=label[4x1] '－' c12=text[4x1] c16=label[4x1] '－' c20=text[4x1]\n"
         "r8: c1=label 'その他' c2=label 'その他' c3=label 'その他' c4=text[4x1] c8=label[4x1] '－' c12=text[4x1] c16=label[4x1] '－' c20=text[4x1]\n"},
    {7, "",
         "r1: c1=label[1x3] '交通・接近条件' c2=label[1x3] '交通の便否' c3=label '集落との接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r2: c3=label '出荷的集荷地との接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=label[4x1] '－' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=label[4x1] '－' c20=num c21=label[3x1] 'm以上'\n"
         "r3: c3=label '農道の状態' c4=num c5=label[3x1] 'm以上' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=label[2x1] c22=num c23=label 'm未満'\n"
         "r4: c1=label[1x2] '自然的条件' c2=label[1x2] '地勢' c3=label '傾斜の方向' c4=text c5=label[3x1] '向又は3度未満の平坦地' c8=label[4x1] '－' c12=text c13=label[3x1] '向以外の方向' c16=label[4x1] '－' c20=text c21=label[3x1] '向'\n"
         "r5: c3=label '傾斜の角度' c4=label[2x1] c6=num c7=label '度未満' c8=label[4x1] '－' c12=num c13=label '度以上' c14=num c15=label '度未満' c16=label[4x1] '－' c20=num c21=label[3x1] '度以上'\n"
         "r6: c1=label 'その他' c2=label 'その他' c3=label 'その他' c4=text[4x1] c8=label[4x1] '－' c12=text[4x1] c16=label[4x1] '－' c20=text[4x1]\n"},
    {8, "",
         "r1: c1=label[1x3] '交通・接近条件' c2=label[1x3] '交通の便否' c3=label '集落との接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r2: c3=label '出荷的集荷地との接近性' c4=label[2x1] c6=num c7=label 'm未満' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=num c21=label[3x1] 'm以上'\n"
         "r3: c3=label '農道の状態' c4=num c5=label[3x1] 'm以上' c8=num c9=label 'm以上' c10=num c11=label 'm未満' c12=num c13=label 'm以上' c14=num c15=label 'm未満' c16=num c17=label 'm以上' c18=num c19=label 'm未満' c20=label[2x1] c22=num c23=label 'm未満'\n"
         "r4: c1=label[1x2] '自然的条件' c2=label[1x2] '地勢' c3=label '傾斜の方向' c4=text c5=label[3x1] '向又は3度未満の平坦地' c8=text c9=label[3x1] '向' c12=text c13=label[3x1] '向' c16=text c17=label[3x1] '向' c20=text c21=label[3x1] '向'\n"
         "r5: c3=label '傾斜の角度' c4=label[2x1] c6=num c7=label '度未満' c8=num c9=label '度以上' c10=num c11=label '度未満' c12=num c13=label '度以上' c14=num c15=label '度未満' c16=num c17=label '度以上' c18=num c19=label '度未満' c20=num c21=label[3x1] '度以上'\n"
         "r6: c1=label 'その他' c2=label 'その他' c3=label 'その他' c4=text[4x1] c8=label[4x1] '－' c12=text[4x1] c16=label[4x1] '－' c20=text[4x1]\n"},
};

// Compares whole grids as text, so an extra cell, a lost caption or a changed span fails just as a
// wrong entry kind does. A deliberate change to a layout therefore needs the matching row in
// kGrids changed too.
TEST(KijunChiikiLayoutsTest, EveryGridAsDesigned) {
    // The header line is the same for all kinds and has 23 fields, one per column. A rank's name
    // stands one column after its from value, so 優る is field 5, やや優る field 9 and 劣る field 21. The
    // blank fields hold a single space, not an empty text, and the comparison sees the difference.
    const QString head = QStringLiteral("head:条件|項目|細項目| |優る| | | |やや優る| | | |普通| | | |やや劣る| | | |劣る| | \n");
    // Each rank names itself over the caption after its from value; the other headers are blank.
    for (const GridCase& g : kGrids) {
        // Names the case in each failure message; the kind alone would not tell the two grids of
        // kind 3 apart.
        SCOPED_TRACE(testing::Message() << g.kind << " " << g.youto);
        // Both sides are turned into UTF-8 std::string so that a mismatch is printed as readable
        // Japanese text. EXPECT_EQ lets the loop go on, so one run reports every grid that
        // differs.
        EXPECT_EQ(snapshot(g.kind, g.youto).toStdString(), (head + QString::fromUtf8(g.rows)).toStdString());
    }
}

// Pins down both ends of the keyboard path for each grid. Starting one column after the last
// entry, the search has to find nothing more to the right or below and return to the first entry
// of row 1. The cases must follow kGrids: an entry added below the present last one, or before the
// first one in row 1, changes the numbers here.
TEST(KijunChiikiLayoutsTest, TheKeyboardGoesFromTheLastEntryBackToTheFirstOfRowOne) {
    // The last entry is often not in the last row, because closing rows made only of labels take
    // no typing. Kind 1 has 12 rows, but row 12 is all '－', so its last entry is column 20 of row
    // 11.
    const struct {
        qint32 kind;
        const char* youto;
        // firstCol is 4 where row 1 opens with a from value, as 幅員 does, and 6 where it opens with
        // a distance, whose first rank has only a to value. For 普通商業地域 the last entry is column 12
        // of row 5: the two ranks after it are '－', row 6 holds captions without entries and row 7
        // only '－'.
        int lastCol, lastRow, firstCol;
    } grids[] = {
        {1, "", 20, 11, 4}, {2, "", 20, 6, 4}, {3, "普通商業地域", 12, 5, 4}, {3, "郊外路線商業地域", 20, 6, 4},
        {4, "", 20, 6, 4},  {5, "", 20, 5, 6}, {6, "", 20, 8, 6},             {7, "", 20, 6, 6},
        {8, "", 20, 6, 6},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(testing::Message() << g.kind << " " << g.youto);
        GridModel grid;
        // The grid is built anew for each case, since the locks checked below are those the layout
        // has just set.
        BuildKijunGrid(grid, KijunChiikiLayout(g.kind, QString::fromUtf8(g.youto)));
        // The wrap is asked for by kind alone, so the two grids of kind 3 share one. It has to
        // work for both, although their last entries lie in different rows and columns (12 in row
        // 5 and 20 in row 6).
        const KijunWrap wrap = KijunChiikiWrap(g.kind);
        // Shows that the cell named in the case really takes typing. Together with the loop below,
        // which finds every later cell locked, this proves it to be the last entry. cellLock takes
        // the column first, then the row.
        EXPECT_FALSE(grid.cellLock(g.lastCol, g.lastRow));
        // The search starts at lastCol + 1, the cell after the one just left. Where the last entry
        // is a text[4x1] at column 20, that is column 21, a cell covered by the joined one, and it
        // must count as locked or the cursor would stop inside the entry just finished. The loop
        // after this starts at the same column in the last row and at column 1 in the rows below.
        EXPECT_EQ(KijunNextEntry(grid, g.lastCol + 1, g.lastRow, wrap), (GridSpan{g.firstCol, 1, 1, 1}));
        // Nothing after the last entry takes typing.
        for (int r = g.lastRow; r <= grid.MaxRows(); ++r)
            for (int c = r == g.lastRow ? g.lastCol + 1 : 1; c <= grid.MaxCols(); ++c)
                EXPECT_TRUE(grid.cellLock(c, r)) << c << "," << r;
    }
}

// The snapshot lists a joined cell once, in its first row, so it can't show what the covered rows
// hold. This reads the model directly: the condition must be stored in every row, so that code
// asking for the condition of row 3 gets 街路条件 and not an empty text.
TEST(KijunChiikiLayoutsTest, EveryRowKeepsItsOwnConditionUnderAJoinedCell) {
    GridModel grid;
    // Kind 1 serves as the example because it has joined conditions of different heights, four,
    // four, two and two rows, and a last row without an item.
    BuildKijunGrid(grid, KijunChiikiLayout(1, QString()));
    // One text per grid row, repeated on purpose for the covered rows: rows 1 to 4, 5 to 8, 9 and
    // 10, 11 and 12.
    const char* conditions[] = {"街路条件", "街路条件", "街路条件", "街路条件", "交通・接近条件", "交通・接近条件",
                                "交通・接近条件", "交通・接近条件", "環境条件", "環境条件", "その他", "その他"};
    // Grid rows count from 1 and the array from 0, hence r - 1. The 12 is both the number of rows
    // and the length of the array, so the two must change together.
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(grid.cellText(1, r), QString::fromUtf8(conditions[r - 1])) << r;
    // Row 12 carries the condition その他 but no item in column 3. An empty item must stay empty and
    // not take over the その他 of row 11.
    EXPECT_EQ(grid.cellText(3, 12), QString());
}

TEST(KijunChiikiLayoutsTest, AKindOutsideOneToEightIsASubscriptError) {
    // The values directly below and above the valid range, where an index that is off by one would
    // first show.
    for (const qint32 kind : {0, 9}) {
        // The layout function itself must throw, before any grid is built; the wrap function has
        // to refuse the same kinds, since callers use the two as a pair.
        EXPECT_THROW(KijunChiikiLayout(kind, QString()), VbError);
        EXPECT_THROW(KijunChiikiWrap(kind), VbError);
    }
    // The name has to match as a whole. The second text contains the full name inside brackets and
    // still must not count, so a search for a part of the text would be wrong here.
    EXPECT_TRUE(IsKougaiRosenShogyo(QStringLiteral("郊外路線商業地域")));
    EXPECT_FALSE(IsKougaiRosenShogyo(QStringLiteral("小規模開発地域（郊外路線商業地域）")));
}

}  // namespace
}  // namespace pel
