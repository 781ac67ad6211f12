// Protocol extensions: an extension attached to a class serves the classes derived from it unless they have their
// own; replacing and removing one hands the old object back.
#include <gtest/gtest.h>

#include "dbDoubleClickEdit.h"
#include "dbents.h"
#include "dbpl.h"

namespace {

class NamedEdit : public AcDbDoubleClickEdit {
 public:
  explicit NamedEdit(const char* name) : name(name) {}
  void startEdit(AcDbEntity* pEnt, AcGePoint3d) override { pEnt->close(); }
  void finishEdit() override {}
  const char* name;
};

const char* nameOf(AcRxObject* extension) {
  auto* edit = static_cast<NamedEdit*>(AcDbDoubleClickEdit::cast(extension));
  return edit != nullptr ? edit->name : "none";
}

class ProtocolExtensions : public ::testing::Test {
 protected:
  void TearDown() override {
    for (AcRxClass* cls : {AcDbCurve::desc(), AcDbPolyline::desc(), AcDbEntity::desc()})
      delete cls->delX(AcDbDoubleClickEdit::desc());
  }
  AcRxClass* protocol = AcDbDoubleClickEdit::desc();
};

TEST_F(ProtocolExtensions, QueryWalksUpTheClassTreeAndTheNearestClassWins) {
  ASSERT_NE(nullptr, protocol);
  EXPECT_EQ(nullptr, AcDbCurve::desc()->addX(protocol, new NamedEdit("curve")));
  EXPECT_EQ(nullptr, AcDbPolyline::desc()->addX(protocol, new NamedEdit("polyline")));
  const struct {
    AcRxClass* cls;
    const char* query;
    const char* get;
  } cases[] = {
      {AcDbPolyline::desc(), "polyline", "polyline"},  // its own
      {AcDbLine::desc(), "curve", "none"},             // its parent's; getX asks the class alone
      {AcDbCurve::desc(), "curve", "curve"},
      {AcDbBlockReference::desc(), "none", "none"},  // another branch
      {AcDbEntity::desc(), "none", "none"},          // a parent does not see its children's
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.query, nameOf(c.cls->queryX(protocol))) << c.cls->name();
    EXPECT_STREQ(c.get, nameOf(c.cls->getX(protocol))) << c.cls->name();
  }
  AcDbLine line;
  EXPECT_STREQ("curve", nameOf(line.x(protocol)));
}

TEST_F(ProtocolExtensions, ReplacingAndRemovingHandBackTheOldExtension) {
  NamedEdit* first = new NamedEdit("first");
  EXPECT_EQ(nullptr, AcDbCurve::desc()->addX(protocol, first));
  AcRxObject* replaced = AcDbCurve::desc()->addX(protocol, new NamedEdit("second"));
  EXPECT_EQ(first, replaced);
  delete replaced;
  AcRxObject* removed = AcDbCurve::desc()->delX(protocol);
  EXPECT_STREQ("second", nameOf(removed));
  delete removed;
  EXPECT_EQ(nullptr, AcDbCurve::desc()->delX(protocol)) << "nothing is left to remove";
  EXPECT_EQ(nullptr, AcDbLine::desc()->queryX(protocol));
}

}  // namespace
