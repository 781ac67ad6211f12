// Tests of CValmoSysVar, CValmoTxtStyle and CValmoGrp on a drawing.
#include <gtest/gtest.h>

#include <type_traits>

#include <dbgroup.h>
#include "DrawingTest.h"
#include "ValmoGrp.h"
#include "ValmoSysVar.h"
#include "ValmoTxtStyle.h"

namespace {

class ValmoSysVarGrp : public DrawingTest {};

// The start value -1 is none of the values expected below, so a failed read cannot pass for a good
// one. A function that returns a value cannot use the ASSERT macros, hence EXPECT.
int Pdmode() {
  int iValue = -1;
  EXPECT_EQ(1, CValmoSysVar::Get("PDMODE", iValue));
  return iValue;
}

static_assert(!std::is_copy_constructible<CValmoSysVar>::value, "a copied guard would restore twice");

TEST_F(ValmoSysVarGrp, GuardsRestoreWhatTheyChanged) {
  const int iBefore = Pdmode();
  { CValmoSysVar keep("PDMODE", 3, 0); }
  // With 0 as the last argument the new value outlives the guard. With 1, as in the next block,
  // the end of the scope brings the earlier value back, here 3.
  EXPECT_EQ(3, Pdmode());
  {
    CValmoSysVar guard("PDMODE", 35, 1);
    EXPECT_EQ(35, Pdmode());
  }
  EXPECT_EQ(3, Pdmode());
  {
    CValmoSysVar guard("PDMODE", 64, 1);
    // Release restores at once instead of at the end of the scope, and returns 1 because there was
    // a value to restore.
    EXPECT_EQ(1, guard.Release());
    EXPECT_EQ(3, Pdmode());
    CValmoSysVar keep("PDMODE", 2, 0);  // the released guard must not write again when it ends
  }
  // The inner objects end in reverse order, the released guard last. Had it written again, PDMODE
  // would be 3 here.
  EXPECT_EQ(2, Pdmode());
  {
    // A variable that does not exist gives no old value to keep, so Release has nothing to restore
    // and returns 0.
    CValmoSysVar none("NOSUCHVAR", 1, 1);
    EXPECT_EQ(0, none.Release());
  }
  // The host takes no text for an integer variable: the guard keeps nothing.
  {
    CValmoSysVar text("OSMODE", "16383", 1);
    EXPECT_EQ(0, text.Release());
  }
  // The unnamed object ends with this statement, and the 0 makes its value stay, so PDMODE is back
  // at what it was before the test.
  CValmoSysVar("PDMODE", iBefore, 0);

  double dValue = 0;
  EXPECT_EQ(0, CValmoSysVar::Get("PDMODE", dValue));  // an integer is not read as a real
  double screen[3] = {0, 0, 0};
  EXPECT_EQ(1, CValmoSysVar::Get("SCREENSIZE", screen));
  EXPECT_GT(screen[0], 0.0);
  CString strLayer;
  EXPECT_EQ(1, CValmoSysVar::Get("CLAYER", strLayer));
  EXPECT_EQ("0", std::string(strLayer));
}

TEST_F(ValmoSysVarGrp, TextStyles) {
  // A text size of 0.0 is refused with a null id, and no style T0 is left behind: the count of two
  // names below would otherwise be three.
  EXPECT_TRUE(CValmoTxtStyle::CreateTextStyle("T0", 0.0, 1.0, "txt.shx", "hztxt.shx", 0, 0, db).isNull());
  const AcDbObjectId id = CValmoTxtStyle::CreateTextStyle("LBL", "romans.shx", "gbcbig.shx");
  ASSERT_FALSE(id.isNull());
  // An existing name returns the existing style and ignores the other arguments. The values read
  // back are still romans.shx, 3.0 and 1.0, the last two being the defaults of the short overload.
  EXPECT_EQ(id, CValmoTxtStyle::CreateTextStyle("LBL", 9.0, 2.0, "other.shx", "", 0, 0, db));
  CString strFont, strBig;
  double dSize = 0, dScale = 0;
  ASSERT_EQ(1, CValmoTxtStyle::GetTextStyleValue("LBL", strFont, strBig, dSize, dScale, db));
  EXPECT_EQ("romans.shx", std::string(strFont));
  EXPECT_EQ(3.0, dSize);
  EXPECT_EQ(1.0, dScale);
  CStringArray names;
  EXPECT_EQ(2, CValmoTxtStyle::GetAllTextStyleName(names, db));
  CString strName;
  EXPECT_EQ(1, CValmoTxtStyle::GetTextStyleName(id, strName));
  EXPECT_EQ("LBL", std::string(strName));
}

TEST_F(ValmoSysVarGrp, GroupsDropNullIdsAndRefuseThem) {
  const AcDbObjectId a = AddPoint(1.0), b = AddPoint(2.0);
  AcDbObjectIdArray ids;
  ids.append(AcDbObjectId());
  ids.append(a);
  ids.append(AcDbObjectId());
  ids.append(b);
  const AcDbObjectId group = CValmoGrp::CreateGroup(ids, "");
  ASSERT_FALSE(group.isNull());
  // CreateGroup removes the null ids from the caller's own array, so the four entries passed in
  // are two afterwards.
  EXPECT_EQ(2, ids.length());
  EXPECT_EQ(2, CValmoGrp::GetGroupAllEnt(group).length());
  EXPECT_EQ("*A1", std::string(CValmoGrp::GetGroupName(group)));
  AcDbObjectIdArray more;
  more.append(a);
  const AcDbObjectId second = CValmoGrp::CreateGroup(more, "");
  EXPECT_NE(group, second);  // a second anonymous group does not replace the first
  EXPECT_FALSE(group.isErased());

  // The lookup goes through b because b is in this group only, whereas a is also in the second one
  // and its answer could be either.
  EXPECT_EQ(group, CValmoGrp::GetGroupId(b));
  EXPECT_TRUE(CValmoGrp::GetGroupId(AcDbObjectId()).isNull());
  EXPECT_EQ(0, CValmoGrp::AddEntToGroup(group, AcDbObjectId()));
  const AcDbObjectId named = CValmoGrp::CreateGroup(more, "ROOM");
  ASSERT_FALSE(named.isNull());
  EXPECT_TRUE(CValmoGrp::CreateGroup(more, "ROOM").isNull());

  // The group is found through b, and then the group and all its members are erased. So a goes
  // too, although it was not passed and belongs to other groups as well.
  CValmoGrp::DelGroupEx(b);
  EXPECT_TRUE(b.isErased());
  EXPECT_TRUE(a.isErased());
  EXPECT_TRUE(group.isErased());
}

TEST_F(ValmoSysVarGrp, RemovingAMemberLeavesItAndTheGroupStanding) {
  const AcDbObjectId a = AddPoint(1.0), b = AddPoint(2.0), loose = AddPoint(3.0);
  AcDbObjectIdArray ids;
  ids.append(a);
  ids.append(b);
  const AcDbObjectId group = CValmoGrp::CreateGroup(ids, "ROOM");
  ASSERT_FALSE(group.isNull());

  EXPECT_EQ(1, CValmoGrp::RemoveEntFromGroup(group, a));
  const AcDbObjectIdArray left = CValmoGrp::GetGroupAllEnt(group);
  // This stops the test before left[0] is read from an empty array.
  ASSERT_EQ(1, left.length());
  EXPECT_EQ(b, left[0]);
  EXPECT_TRUE(CValmoGrp::GetGroupId(a).isNull()) << "the former member no longer finds the group";
  EXPECT_FALSE(a.isErased());
  // An entity outside the group still returns 1, since the wanted state already holds. The 0 is
  // for an id that is null or is no group.
  EXPECT_EQ(1, CValmoGrp::RemoveEntFromGroup(group, loose)) << "not a member: nothing to do";
  EXPECT_EQ(1, CValmoGrp::GetGroupAllEnt(group).length());
  EXPECT_EQ(0, CValmoGrp::RemoveEntFromGroup(a, b)) << "not a group";
  EXPECT_EQ(0, CValmoGrp::RemoveEntFromGroup(AcDbObjectId(), b));

  // The entity a has no group any more, so the call finds nothing to erase, and b stays although
  // it was once grouped with a.
  CValmoGrp::DelGroupEx(a);
  EXPECT_FALSE(group.isErased()) << "erasing the group of a former member erases no group";
  EXPECT_FALSE(b.isErased());
}

}  // namespace
