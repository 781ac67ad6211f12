// Handles as hexadecimal text, object ids and ads_names, and finding objects by handle.
#include <cstring>

#include "acedads.h"
#include "acutads.h"
#include "db_fixture.h"

namespace {

TEST(Handle, TextForms) {
  // Text that is not a hexadecimal number as a whole gives 0, not the value of its leading digits:
  // "12G" is 0, not 0x12. Sixteen F digits just fill the 64 bits, while the seventeen digits of
  // the last case no longer fit and give 0 too.
  const struct {
    const char* text;
    uint64_t value;
  } cases[] = {
      {"1F", 0x1F},
      {"ff", 0xFF},
      {"0", 0},
      {"", 0},
      {"XYZ", 0},
      {"12G", 0},
      {"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFull},
      {"10000000000000000", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, Adesk::UInt64(AcDbHandle(c.text))) << c.text;

  // Sixteen hexadecimal digits hold any 64-bit value, and one more place holds the terminator.
  char text[17];
  AcDbHandle(uint64_t(0xABCDEF12345ull)).getIntoAsciiBuffer(text);
  EXPECT_STREQ("ABCDEF12345", text);
  AcDbHandle(uint64_t(0)).getIntoAsciiBuffer(text);
  EXPECT_STREQ("0", text);
  // The two-part constructor takes the low half first.
  EXPECT_EQ(0x2u, AcDbHandle(2, 1).low());
  EXPECT_EQ(0x1u, AcDbHandle(2, 1).high());
}

class Handles : public DbTest {};

TEST_F(Handles, EachObjectHasItsOwnHandleAndIsFoundByIt) {
  const AcDbObjectId a = add(new AcDbPoint(AcGePoint3d(0, 0, 0)));
  const AcDbObjectId b = add(new AcDbPoint(AcGePoint3d(1, 0, 0)));
  // Handles are given out in rising order from the seed, so the seed itself lies above both and
  // belongs to no object yet. The lookup of the seed below relies on this to find nothing.
  EXPECT_LT(a.handle(), b.handle());
  EXPECT_LT(b.handle(), db->handseed());
  EXPECT_EQ(db, a.database());

  AcDbObjectId found;
  ASSERT_EQ(Acad::eOk, db->getAcDbObjectId(found, false, b.handle()));
  EXPECT_EQ(b, found);
  EXPECT_EQ(Acad::eKeyNotFound, db->getAcDbObjectId(found, false, db->handseed()));
  EXPECT_EQ(Acad::eNullHandle, db->getAcDbObjectId(found, false, AcDbHandle()));

  // Goes the whole round from id to handle, text, ads_name and back to the id.
  char text[17];
  b.handle().getIntoAsciiBuffer(text);
  ads_name name;
  ASSERT_EQ(RTNORM, acdbHandEnt(text, name));
  AcDbObjectId fromName;
  ASSERT_EQ(Acad::eOk, acdbGetObjectId(fromName, name));
  EXPECT_EQ(b, fromName);
  EXPECT_EQ(RTERROR, acdbHandEnt("FFFFFF", name));
}

TEST_F(Handles, IdsAsNamesAndOldIds) {
  const AcDbObjectId id = add(new AcDbPoint(AcGePoint3d(0, 0, 0)));
  ads_name name;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(name, id));
  EXPECT_EQ(id.asOldId(), name[0]);
  AcDbObjectId back;
  back.setFromOldId(id.asOldId());
  EXPECT_EQ(id, back);
  // The failing call still writes its result: name held a valid entity from the call above and is
  // nil afterwards, and the reverse conversion nulls back in the same way.
  EXPECT_EQ(Acad::eNullObjectId, acdbGetAdsName(name, AcDbObjectId::kNull));
  EXPECT_TRUE(ads_name_nil(name));
  EXPECT_EQ(Acad::eNullObjectId, acdbGetObjectId(back, name));
  EXPECT_TRUE(back.isNull());
}

}  // namespace
