// Tests of CValmoEnt: lineweights, thickness, widths, erasing, exploding and highlighting; extended-data search
// and filters, names, blocks and their preview bitmaps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <afxcmn.h>
#include <dbelipse.h>
#include <dbents.h>
#include <dbpl.h>
#include <pfblockicon.h>
#include <pfdbaccess.h>
#include <pfselection.h>
#include "DrawingTest.h"
#include "TempDir.h"
#include "ValmoEnt.h"

namespace {

const double kHalfPi = 1.57079632679489661923;

class ValmoEntTest : public DrawingTest {
 protected:
  // A null owner means model space. Once appended, the entity belongs to the database: it is
  // closed here and must not be deleted by the caller.
  AcDbObjectId Append(AcDbEntity* pEnt, AcDbObjectId owner = AcDbObjectId()) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, owner.isNull() ? PfDbAccess::modelSpaceId(db) : owner, AcDb::kForWrite));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, pEnt));
    pEnt->close();
    space->close();
    return id;
  }

  // A block "DEV" holding a line and a circle, and one reference to it in model space.
  AcDbObjectId AddBlockWithReference(AcDbObjectId* pBlockId = nullptr) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(Acad::eOk, db->getBlockTable(table, AcDb::kForWrite));
    auto* block = new AcDbBlockTableRecord;
    block->setName("DEV");
    AcDbObjectId blockId;
    // The block must be in the table before Append can open it by its id, and both it and the
    // table are closed first, because a second open for write would be refused.
    EXPECT_EQ(Acad::eOk, table->add(blockId, block));
    block->close();
    table->close();
    Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), blockId);
    Append(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 5), blockId);
    if (pBlockId) *pBlockId = blockId;
    return Append(new AcDbBlockReference(AcGePoint3d(100, 0, 0), blockId));
  }

  // Takes over the chain: setXData copies the data, so the chain is released here. The application
  // named in it must be registered beforehand.
  void SetXData(AcDbObjectId id, resbuf* chain) {
    AcDbEntity* pEnt = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, id, AcDb::kForWrite));
    EXPECT_EQ(Acad::eOk, pEnt->setXData(chain));
    pEnt->close();
    acutRelRb(chain);
  }
};

TEST(ValmoEntLineWeights, EveryWeightConvertsBothWays) {
  // A width goes up to the next standard weight, not to the nearest: 0.051 mm gives 9 although 5
  // is closer, and 2.5 gives the largest, 211. Exactly -1, -2 and -3 pass through as by layer, by
  // block and default, while -0.5 ends at 0.
  const struct {
    double mm;
    int code;
  } rounding[] = {{0.0, 0}, {0.051, 9}, {0.25, 25}, {-0.5, 0}, {-1.0, -1}, {-2.0, -2}, {-3.0, -3}, {2.5, 211}};
  for (const auto& c : rounding) EXPECT_EQ(c.code, int(CValmoEnt::DoubleToLnWeight(c.mm))) << c.mm;
  EXPECT_DOUBLE_EQ(0.53, CValmoEnt::LnWeightToDouble(AcDb::LineWeight(53)));
  // Because widths in between go up, a rounding error on the way to millimetres and back would
  // show here as the next higher code, for example 53 returning as 60.
  const int codes[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                       53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int code : codes)
    EXPECT_EQ(code, int(CValmoEnt::DoubleToLnWeight(CValmoEnt::LnWeightToDouble(AcDb::LineWeight(code))))) << code;
  EXPECT_DOUBLE_EQ(1.0, CValmoEnt::LnWeightToDouble(AcDb::LineWeight(100)));
  // Weights without a width of their own show the width dialogs expect.
  for (int code : {-1, -2, -3, 7}) EXPECT_DOUBLE_EQ(0.6, CValmoEnt::LnWeightToDouble(AcDb::LineWeight(code))) << code;
}

TEST_F(ValmoEntTest, ThicknessElevationAndWidths) {
  // The setters report 1 when the kind of entity has the property and 0 when it has not: a text
  // has a thickness but no elevation here, an ellipse has no thickness.
  AcDbEllipse ellipse;
  AcDbText text;
  EXPECT_EQ(0, CValmoEnt::SetEntityThickness(&ellipse, 2.0));
  EXPECT_EQ(1, CValmoEnt::SetEntityThickness(&text, 2.0));
  EXPECT_EQ(2.0, CValmoEnt::GetEntityThickness(&text));
  AcDbPolyline pline;
  pline.addVertexAt(0, AcGePoint2d(0, 0));
  pline.addVertexAt(1, AcGePoint2d(1, 0));
  EXPECT_EQ(1, CValmoEnt::SetEntityElevation(&pline, 4.0));
  EXPECT_EQ(4.0, CValmoEnt::GetEntityElevation(&pline));
  EXPECT_EQ(0, CValmoEnt::SetEntityElevation(&text, 4.0));
  double dWidth = 0.3, dStart = 0, dEnd = 0;
  EXPECT_EQ(1, CValmoEnt::SetCurveLinewidth(&pline, dWidth));
  EXPECT_EQ(1, CValmoEnt::GetCurveLinewidth(&pline, dStart, dEnd));
  EXPECT_EQ(0.3, dStart);
  // A line has no width of its own, so the same call sets its lineweight instead: 0.3 mm becomes
  // code 30.
  AcDbLine line;
  EXPECT_EQ(1, CValmoEnt::SetCurveLinewidth(&line, dWidth));
  EXPECT_EQ(30, int(line.lineWeight()));

  const AcDbObjectId id = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  CValmoEntAtt att;
  EXPECT_EQ(1, CValmoEnt::GetEntAttribute(id, att));
  EXPECT_EQ("AcDbLine", std::string(att.m_strClassName));
  EXPECT_EQ("0", std::string(att.m_strLayer));
  EXPECT_EQ(0, CValmoEnt::GetEntAttribute(AcDbObjectId(), att));
}

TEST_F(ValmoEntTest, ErasingExplodingAndHighlighting) {
  const AcDbObjectId reference = AddBlockWithReference();
  EXPECT_EQ(0, CValmoEnt::EraseBlockFromBlockTable("NOSUCH"));
  // The reference still uses the block: the host refuses, and that is reported.
  EXPECT_EQ(0, CValmoEnt::EraseBlockFromBlockTable("DEV"));

  // Explode adds the pieces to model space and leaves the reference in place, which is why the
  // reference has to be erased separately before the block can go.
  AcArray<AcDbObjectId> pieces = CValmoEnt::Explode(reference);
  ASSERT_EQ(2, pieces.length());
  for (int i = 0; i < pieces.length(); ++i) {
    AcDbEntity* pEnt = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, pieces[i], AcDb::kForRead));
    EXPECT_EQ(PfDbAccess::modelSpaceId(db), pEnt->ownerId());
    pEnt->close();
  }
  EXPECT_FALSE(reference.isErased());

  EXPECT_EQ(1, CValmoEnt::DelObj(reference));
  EXPECT_EQ(1, CValmoEnt::EraseBlockFromBlockTable("DEV"));
  EXPECT_FALSE(CValmoEnt::CheckBlockIsExist("DEV"));

  AcArray<AcDbObjectId> none;
  EXPECT_EQ(Acad::eNullPtr, CValmoEnt::Highlight(none, 1));
  EXPECT_EQ(Acad::eInvalidInput, CValmoEnt::Highlight(AcDbObjectId(), 1));
  EXPECT_EQ(Acad::eOk, CValmoEnt::Highlight(pieces, 1));
  EXPECT_TRUE(pfIsHighlighted(pieces[0]));
  EXPECT_EQ(Acad::eOk, CValmoEnt::Highlight(pieces[0], 0));
  EXPECT_FALSE(pfIsHighlighted(pieces[0]));
  EXPECT_EQ(Acad::eOk, CValmoEnt::flushEntity(pieces[1]));
  EXPECT_EQ(1, pfDrawCount(pieces[1]));
}

TEST_F(ValmoEntTest, TransformsAndColoursByIdSkipWhatDoesNotOpen) {
  const AcDbObjectId line = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  const AcDbObjectId circle = Append(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2));
  const AcDbObjectId gone = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  // The id stays non-null after erasing but no longer opens. With the null id it sits between two
  // good ones, so the circle is reached only if the loop carries on past both.
  CValmoEnt::DelObj(gone);
  AcArray<AcDbObjectId> ids;
  ids.append(line);
  ids.append(gone);
  ids.append(AcDbObjectId());
  ids.append(circle);
  CValmoEnt::Transform(ids, AcGeMatrix3d::translation(AcGeVector3d(1, 2, 0)));
  // The line was first moved to (1,2)-(11,2) and is now turned a quarter about its start point,
  // which brings its end to (1,12). The circle is only moved, from (5,5) to (6,7).
  CValmoEnt::Transform(line, AcGeMatrix3d::rotation(kHalfPi, AcGeVector3d::kZAxis, AcGePoint3d(1, 2, 0)));
  AcDbLine* pLine = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pLine, line, AcDb::kForRead));
  EXPECT_TRUE(pLine->startPoint().isEqualTo(AcGePoint3d(1, 2, 0)));
  EXPECT_TRUE(pLine->endPoint().isEqualTo(AcGePoint3d(1, 12, 0)));
  pLine->close();
  AcDbCircle* pCircle = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pCircle, circle, AcDb::kForRead));
  EXPECT_TRUE(pCircle->center().isEqualTo(AcGePoint3d(6, 7, 0))) << "the ids after one that does not open";
  pCircle->close();

  EXPECT_EQ(Acad::eOk, CValmoEnt::SetColorIndex(circle, 3));
  AcDbObjectId block;
  const AcDbObjectId reference = AddBlockWithReference(&block);
  EXPECT_EQ(Acad::eOk, CValmoEnt::SetColorIndex(reference, 5));
  AcDbEntity* pEnt = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pEnt, circle, AcDb::kForRead));
  EXPECT_EQ(3, pEnt->colorIndex());
  pEnt->close();
  ASSERT_EQ(Acad::eOk, acdbOpenObject(pEnt, reference, AcDb::kForRead));
  EXPECT_EQ(5, pEnt->colorIndex());
  pEnt->close();
  // The error code tells the caller why the id did not open: an erased entity and a null id give
  // different ones.
  EXPECT_EQ(Acad::eWasErased, CValmoEnt::SetColorIndex(gone, 1));
  EXPECT_EQ(Acad::eNullObjectId, CValmoEnt::SetColorIndex(AcDbObjectId(), 1));
  EXPECT_NE(Acad::eOk, CValmoEnt::SetColorIndex(block, 1)) << "a block definition is no entity";
}

TEST_F(ValmoEntTest, SearchingATextInExtendedData) {
  RegisterApp("Link");
  const AcDbObjectId id = AddPoint(0.0);
  resbuf *pCursor = nullptr, *pHead = nullptr, *pTrail = nullptr;
  // No data of the application: nothing found, every output set.
  pCursor = pHead = pTrail = reinterpret_cast<resbuf*>(0x1);
  // The outputs start at a made-up address so that one left unset would show. The result is 1 even
  // with nothing found: it tells that the search ran, and pCursor tells whether there was a match.
  EXPECT_EQ(1, CValmoEnt::checkValueExistInXData(id, "Link", "a", pCursor, pHead, pTrail, 1, 1000));
  EXPECT_EQ(nullptr, pCursor);
  EXPECT_EQ(nullptr, pHead);
  EXPECT_EQ(nullptr, pTrail);

  SetXData(id, acutBuildList(1001, "Link", 1000, "a", 1000, "b", 0));
  const struct {
    const char* value;
    const char* cursor;
    const char* trail;
  } cases[] = {{"b", "b", "a"}, {"a", "a", "Link"}, {"zz", nullptr, nullptr}};
  for (const auto& c : cases) {
    pCursor = pHead = pTrail = nullptr;
    ASSERT_EQ(1, CValmoEnt::checkValueExistInXData(id, "Link", c.value, pCursor, pHead, pTrail, 1, 1000));
    ASSERT_NE(nullptr, pHead);
    if (c.cursor) {
      ASSERT_NE(nullptr, pCursor);
      EXPECT_STREQ(c.cursor, pCursor->resval.rstring);
      EXPECT_STREQ(c.trail, pTrail->resval.rstring);
      // With a lag of 1 the trail is the item directly before the cursor: "a" for "b", and the
      // application name for "a".
      EXPECT_EQ(pCursor, pTrail->rbnext);
    } else {
      EXPECT_EQ(nullptr, pCursor);
    }
    // Cursor and trail point into the chain that starts at pHead, so releasing the head frees them
    // as well and has to come after the last look at either. A value not found returns the chain
    // too.
    acutRelRb(pHead);
  }
}

// The trail follows the cursor lag - 1 items behind, once the cursor has gone that far; a lag of 0 or less, or a
// match before then, leaves it as the caller had it.
TEST_F(ValmoEntTest, SearchingATextInExtendedDataWithEveryLag) {
  RegisterApp("Link");
  const AcDbObjectId id = AddPoint(0.0);
  SetXData(id, acutBuildList(1001, "Link", 1000, "a", 1070, 5, 1000, "c", 1000, "d", 0));
  // Its address marks a trail that the function did not write; a null start value could not be
  // told from a trail set to null.
  resbuf untouched;
  // Counting "Link" as item 0, "d" is item 4: a lag of 3 puts the trail two behind, on the integer
  // item, and a lag of 4 puts it on "a". A match at item 1 comes too early for a lag of 3, so the
  // trail stays untouched. For "zz" the cursor runs off the end and the trail stops on the last
  // item, "d".
  const struct {
    int lag;
    const char* value;
    const char* cursor;  // null: not found
    const char* trail;   // null: the trail left as it was
  } cases[] = {
      {2, "a", "a", "Link"},  {2, "d", "d", "c"},      {3, "a", "a", nullptr},
      {3, "c", "c", "a"},     {3, "d", "d", "1070"},   {4, "d", "d", "a"},
      {0, "d", "d", nullptr}, {-2, "c", "c", nullptr}, {2, "zz", nullptr, "d"},
  };
  for (const auto& c : cases) {
    resbuf *pCursor = nullptr, *pHead = nullptr, *pTrail = &untouched;
    ASSERT_EQ(1, CValmoEnt::checkValueExistInXData(id, "Link", c.value, pCursor, pHead, pTrail, c.lag, 1000));
    ASSERT_NE(nullptr, pHead);
    const std::string where = std::to_string(c.lag) + " " + c.value;
    if (c.cursor) {
      ASSERT_NE(nullptr, pCursor) << where;
      EXPECT_STREQ(c.cursor, pCursor->resval.rstring) << where;
    } else {
      EXPECT_EQ(nullptr, pCursor) << where;
    }
    if (!c.trail) {
      EXPECT_EQ(&untouched, pTrail) << where;
    } else if (std::string(c.trail) == "1070") {
      // This item holds an integer and no text, so its type is compared; reading rstring from it
      // would take the number for a pointer.
      ASSERT_NE(&untouched, pTrail) << where;
      EXPECT_EQ(1070, pTrail->restype) << where;
    } else {
      ASSERT_NE(&untouched, pTrail) << where;
      EXPECT_STREQ(c.trail, pTrail->resval.rstring) << where;
    }
    acutRelRb(pHead);
  }
  // Only text items of the type 1000 are searched.
  resbuf *pCursor = nullptr, *pHead = nullptr, *pTrail = nullptr;
  ASSERT_EQ(1, CValmoEnt::checkValueExistInXData(id, "Link", "a", pCursor, pHead, pTrail, 1, 1001));
  EXPECT_EQ(nullptr, pCursor);
  acutRelRb(pHead);
  // An empty value is refused with 0, unlike a value merely not found, which gives 1.
  EXPECT_EQ(0, CValmoEnt::checkValueExistInXData(id, "Link", "", pCursor, pHead, pTrail, 1, 1000));
}

TEST_F(ValmoEntTest, FilteringIdsByKeysAndClass) {
  RegisterApp("Valmo");
  const AcDbObjectId keyed = AddPoint(1.0), other = AddPoint(2.0);
  SetXData(keyed, acutBuildList(1001, "Valmo", 1000, "dev", 0));
  AcArray<AcDbObjectId> out;
  // An empty value asks only for data of the application, whatever it holds, and the class test
  // takes derived classes too: a point passes as AcDbEntity.
  EXPECT_EQ(1, CValmoEnt::GetEntIds(out, "Valmo", "", "AcDbEntity", db));
  EXPECT_EQ(keyed, out[0]);
  EXPECT_EQ(0, CValmoEnt::GetEntIds(out, "Valmo", "other", "AcDbEntity", db));
  EXPECT_EQ(0, CValmoEnt::GetEntIds(out, "Valmo", "", "", db));  // an empty class name matches nothing
  EXPECT_EQ(2, CValmoEnt::GetEntIds(out, "", "", "AcDbPoint", db));
  CStringArray apps, values;
  // One application stands against no values: the lists do not pair up, so the filter by data is
  // not applied and both points are returned.
  apps.Add("Valmo");
  EXPECT_EQ(2, CValmoEnt::GetEntIds(out, apps, values, "AcDbEntity", db));  // lists of different lengths
  (void)other;
}

TEST_F(ValmoEntTest, NamesAndBlocks) {
  AcDbObjectId blockId;
  const AcDbObjectId reference = AddBlockWithReference(&blockId);
  CString strName = "x";
  EXPECT_EQ(1, CValmoEnt::GetBlockName(reference, strName));
  EXPECT_EQ("DEV", std::string(strName));
  // A point has no block, and the name left from the call before must be cleared, not kept.
  EXPECT_EQ(0, CValmoEnt::GetBlockName(AddPoint(0.0), strName));
  EXPECT_TRUE(strName.IsEmpty());
  AcDbObjectId found;
  EXPECT_EQ(1, CValmoEnt::GetBlockId("DEV", found));
  EXPECT_EQ(blockId, found);
  // The look-up works while someone else reads the block table.
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(Acad::eOk, db->getBlockTable(table, AcDb::kForRead));
  EXPECT_EQ(1, CValmoEnt::GetBlockId("DEV", found));
  table->close();
  EXPECT_EQ(0, CValmoEnt::GetBlockId("NONE", found));
  EXPECT_TRUE(found.isNull());
  EXPECT_EQ(1, CValmoEnt::getLineTypeDesc(const_cast<char*>("Continuous"), strName));
}

TEST_F(ValmoEntTest, PreviewBitmapsOfBlocks) {
  AcDbObjectId blockId;
  AddBlockWithReference(&blockId);
  TempDir dir;
  const CString strPath = dir.WindowsFile("dev.bmp").c_str();
  EXPECT_EQ(0, CValmoEnt::getBlkPrewBmp("DEV", strPath, nullptr));  // no icon: no file, and that is a failure
  EXPECT_FALSE(dir.Exists("dev.bmp"));

  // The icon is made with the block open for write, and the block is closed before the bitmap is
  // asked for, since the function has to find and open it by name.
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, blockId, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, pfUpdateBlockIcon(block));
  block->close();
  ASSERT_EQ(1, CValmoEnt::getBlkPrewBmp("DEV", strPath, nullptr));
  const std::string bytes = dir.Read("dev.bmp");
  // A file header of 14 bytes goes before the icon's 2088: 40 of info header, 256 colours of 4
  // bytes and 1024 of pixels. The pixels therefore start at 14 + 40 + 1024 = 1078.
  ASSERT_EQ(14u + 2088u, bytes.size());
  // Each byte is made unsigned before widening, as a signed char of 0x80 or more would spread ones
  // over the higher bytes.
  auto le32 = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  EXPECT_EQ("BM", bytes.substr(0, 2));
  EXPECT_EQ(bytes.size(), le32(2));
  EXPECT_EQ(1078u, le32(10));
  size_t drawn = 0;
  for (size_t i = 1078; i < bytes.size(); ++i) drawn += bytes[i] != 0;
  EXPECT_GT(drawn, 20u);  // the line and the circle left pixels

  // The header follows the icon it is written with: a 16 x 16 icon of 256 colours.
  AcDbBlockTableRecord::PreviewIcon small;
  // The bytes that are not zero give the header's size 40, width 16, height 16, one plane and 8
  // bits per pixel. One byte per pixel makes 16 * 16 = 256 bytes after the 1024 of the colour
  // table, and rows of 16 need no padding.
  const uint8_t info[40] = {40, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, 1, 0, 8, 0};
  for (uint8_t byte : info) small.append(byte);
  for (int i = 0; i < 1024 + 256; ++i) small.append(uint8_t(i & 0x7F));
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, blockId, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, block->setPreviewIcon(small));
  block->close();
  ASSERT_EQ(1, CValmoEnt::getBlkPrewBmp("DEV", strPath, nullptr));
  // This bitmap is shorter than the one it replaces under the same name, so leftovers of the first
  // would show in its size. A header kept from the first icon would give 2102 instead of 1334.
  const std::string smallBytes = dir.Read("dev.bmp");
  EXPECT_EQ(14u + 40u + 1024u + 256u, smallBytes.size());
  EXPECT_EQ(0, std::memcmp(smallBytes.data() + 2, "\x36\x05\x00\x00", 4));   // 1334
  EXPECT_EQ(0, std::memcmp(smallBytes.data() + 10, "\x36\x04\x00\x00", 4));  // 1078

  // A path that cannot be created leaves nothing behind and reports failure.
  EXPECT_EQ(0, CValmoEnt::getBlkPrewBmp("DEV", dir.WindowsFile("missing\\dev.bmp").c_str(), nullptr));
}

TEST_F(ValmoEntTest, PreviewBitmapsOfEveryBlockOfADrawing) {
  AcDbObjectId blockId;
  AddBlockWithReference(&blockId);
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, blockId, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, pfUpdateBlockIcon(block));
  block->close();
  TempDir dir;
  // The folder is made first, because the call does not create it: a folder that does not exist
  // makes it fail, as checked at the end.
  dir.MakeFolder("icons");
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("blocks.dwg").c_str()));

  CImageList images;
  ASSERT_EQ(1, CValmoEnt::getAllBlkPrewBmp(dir.WindowsFile("blocks.dwg").c_str(), dir.WindowsFile("icons").c_str(), 0,
                                           &images));
  EXPECT_TRUE(dir.Exists("icons/DEV.bmp"));
  EXPECT_EQ(1, images.GetImageCount());

  char szTemp[MAX_PATH] = {0};
  GetTempPath(MAX_PATH, szTemp);
  // GetTempPath ends its result with a backslash, so the name is joined without one.
  const std::string strTemp = std::string(szTemp) + "ValmoTemp.bmp";
  EXPECT_EQ(1, CValmoEnt::getAllBlkPrewBmp(nullptr, "", 1, nullptr));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(strTemp.c_str()));  // the temporary file is gone

  // A folder that does not exist: the write fails and is reported.
  EXPECT_EQ(0, CValmoEnt::getAllBlkPrewBmp(nullptr, dir.WindowsFile("none").c_str(), 0, nullptr));
  EXPECT_EQ(0, CValmoEnt::getAllBlkPrewBmp(dir.WindowsFile("nofile.dwg").c_str(), "", 1, nullptr));
}

}  // namespace
