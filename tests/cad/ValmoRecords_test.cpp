// Tests of the shared value records: vertex and width copies, the width tolerance, the document-lock guard and
// the defaults of the label style, attribute definition, entity attributes and layer scheme row.
#include <gtest/gtest.h>

#include <type_traits>

#include <afxtempl.h>
#include "BlkAttDef.h"
#include "DrawingTest.h"
#include "FontMod.h"
#include "LayerInf.h"
#include "ValmoEntAtt.h"
#include "ValmoLnWid.h"
#include "ValmoLockDoc.h"
#include "ValmoVertex.h"

// These asserts fail the build, not a test run. The guard gives its lock back when its scope ends,
// so a copy of it would give back the same lock a second time.
static_assert(!std::is_copy_constructible<CValmoLockDoc>::value, "a lock guard is not copied");
static_assert(!std::is_copy_assignable<CValmoLockDoc>::value, "a lock guard is not assigned");

TEST(ValmoRecords, VertexCopiesPointAndBulge) {
  const CValmoVertex fresh;
  EXPECT_EQ(AcGePoint3d(0, 0, 0), fresh.m_pt);
  EXPECT_EQ(0.0, fresh.m_dBulge);
  const CValmoVertex vertex(AcGePoint3d(1, 2, 3), 0.5);
  CValmoVertex copy(vertex);
  CValmoVertex assigned;
  // Copy construction and then assignment carry the values here, so a member forgotten in either
  // step shows up in the two checks below.
  assigned = copy;
  EXPECT_EQ(AcGePoint3d(1, 2, 3), assigned.m_pt);
  EXPECT_EQ(0.5, assigned.m_dBulge);
}

TEST(ValmoRecords, WidthsCompareWithinTheTolerance) {
  struct Case {
    double start, end, otherStart, otherEnd;
    int equal;
  };
  // The tolerance is 0.0001 for each width. The pair 0.0 and 0.0001 meets it without any rounding
  // from the subtraction, while 1.00011 against 1.0 is just beyond it. Start and end are each
  // pushed out once, so both have to be compared.
  const Case cases[] = {
      {1.0, 2.0, 1.00005, 2.0, 1}, {1.0, 2.0, 1.0001, 2.0, 1},  // the bound itself is equal
      {0.0, 0.0, 0.0, 0.0001, 1},  {1.0, 2.0, 1.00011, 2.0, 0}, {1.0, 2.0, 1.0, 1.99989, 0},
  };
  for (const Case& c : cases) {
    const CValmoLnWid width(c.start, c.end);
    CValmoLnWid other;
    other = CValmoLnWid(c.otherStart, c.otherEnd);
    EXPECT_EQ(c.equal, width.IsEqual(other)) << c.otherStart << " " << c.otherEnd;
    // Asking from both sides shows that the sign of the difference does not matter: 1.99989 lies
    // below 2.0, and a signed comparison would accept it in one direction.
    EXPECT_EQ(c.equal, other.IsEqual(width));
  }
}

TEST(ValmoRecords, LockGuardWithoutDocumentHoldsNothing) {
  // This test uses no drawing fixture. If a document were current the guard would lock it, so the
  // test stops here rather than check the wrong case.
  ASSERT_EQ(nullptr, acDocManager->curDocument());
  CValmoLockDoc lock;
  EXPECT_EQ(nullptr, lock.GetDocument());
}

class ValmoLockDocTest : public DrawingTest {};

TEST_F(ValmoLockDocTest, HoldsTheWriteLockForItsLifetime) {
  {
    CValmoLockDoc lock;
    EXPECT_EQ(doc, lock.GetDocument());
    EXPECT_EQ(AcAp::kWrite, doc->lockMode());
    {
      // The second guard locks a document that is already locked by the same code. Its end must
      // drop one lock of two, leaving the write lock to the outer guard.
      CValmoLockDoc nested;
      EXPECT_EQ(doc, nested.GetDocument());
    }
    EXPECT_EQ(AcAp::kWrite, doc->lockMode()) << "the nested guard gave back only its own lock";
  }
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode());
}

TEST(ValmoRecords, LabelStyleDefaults) {
  // A const object without an initializer compiles only if the type sets its own members, so these
  // values come from the struct and not from the test.
  const struFontMod font;
  EXPECT_EQ(1.0, font.dHeight);
  EXPECT_EQ(1.0, font.dWidFactor);
  EXPECT_EQ(1.0, font.dWidth);
  EXPECT_EQ(0.0, font.dRotation);
  EXPECT_EQ(0, font.iColor);
  EXPECT_EQ(1, font.bIsSingleText);
  EXPECT_EQ(0, font.bIsBlkAtt);
  EXPECT_EQ(0, font.bIsShow);
  EXPECT_EQ(1, font.iAttachment);
  EXPECT_STREQ("QOR-文字", font.strLayer);
  EXPECT_STREQ("中文", font.strStyle);
}

TEST(ValmoRecords, AttributeDefinitionDefaults) {
  const blkAttDef att;
  EXPECT_STREQ("DEFAULT", att.strTag);
  EXPECT_STREQ("DEFAULT", att.strText);
  EXPECT_STREQ("Prompt", att.strPrompt);
  EXPECT_EQ(1.0, att.dHeight);
  EXPECT_EQ(1, att.iColor);
  EXPECT_EQ(30, att.iFieldLen);
  EXPECT_EQ(0, att.bUsePos) << "placed at the block origin";
  EXPECT_TRUE(att.idTextStyle.isNull());
  EXPECT_FALSE(att.bInvisible);
}

TEST(ValmoRecords, EntityAttributesStartWithADefinedLineweight) {
  const CValmoEntAtt att;
  EXPECT_EQ(AcDb::kLnWtByLayer, att.m_lineWeight);
  EXPECT_STREQ("0", att.m_strLayer);
  EXPECT_STREQ("", att.m_strLineType);
  EXPECT_EQ(0, att.m_uColor);
}

TEST(ValmoRecords, LayerRowDefaultsAndMapCopies) {
  LAYER_INF layer;
  EXPECT_STREQ("0", layer.strName);
  EXPECT_EQ(7, layer.iColor);
  EXPECT_STREQ("Continuous", layer.strLineType);
  EXPECT_EQ(-3, layer.iLineWeight);
  // One sum covers three flags: any of them set to 1 makes it non-zero.
  EXPECT_EQ(0, layer.bFrozen + layer.bLocked + layer.bOff);
  EXPECT_EQ(1, layer.bPlottable);

  layer.strName = "墙";
  layer.iColor = 3;
  // The row is both the value and the argument type, so SetAt receives it by value and assigns it
  // into the map. Lookup assigns it out again, and every text in the row has to survive these
  // copies.
  CMap<CString, LPCSTR, LAYER_INF, LAYER_INF> layers;
  layers.SetAt("wall", layer);
  LAYER_INF found;
  ASSERT_TRUE(layers.Lookup("wall", found));
  EXPECT_STREQ("墙", found.strName);
  EXPECT_EQ(3, found.iColor);
}
