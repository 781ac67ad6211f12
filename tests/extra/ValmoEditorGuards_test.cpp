// The editor guards: each gives back what it took, and only that, on every way out of its scope (exceptions
// included); none disturbs the state another guard or the user set.
#include <gtest/gtest.h>

#include <stdexcept>

#include <acdocman.h>
#include <acedads.h>
#include <dbents.h>
#include <dbobjptr.h>
#include <pfselection.h>

#include "DrawingTest.h"
#include "ValmoEditorGuards.h"
#include "ValmoLockDoc.h"

namespace {

using EditorGuards = DrawingTest;

// Whether a new guard may run a command now; it ends at once.
int FreshGuardAnswer() {
  CValmoCmdState probe;
  return probe.IsNormal();
}

int Osmode() {
  resbuf rb;
  EXPECT_EQ(RTNORM, acedGetVar("OSMODE", &rb));
  return rb.resval.rint;
}

void SetOsmode(int value) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = short(value);
  ASSERT_EQ(RTNORM, acedSetVar("OSMODE", &rb));
}

TEST_F(EditorGuards, CommandStateMarksOneCommandAndItsNesting) {
  {
    CValmoCmdState outer;
    EXPECT_EQ(1, outer.IsNormal());
    {
      CValmoCmdState inner;
      EXPECT_EQ(0, inner.IsNormal());
      // A guard that took nothing leaves the nesting mark of the inner one alone.
      EXPECT_EQ(0, FreshGuardAnswer());
      { CValmoCmdState neverAsked; }
      EXPECT_EQ(0, FreshGuardAnswer());
    }
    // The inner guard's end clears its nesting mark only: the outer command still runs.
    EXPECT_EQ(0, FreshGuardAnswer());
    EXPECT_EQ(0, outer.IsNormal()) << "asked again, a guard answers 0";
  }
  EXPECT_EQ(1, FreshGuardAnswer());
}

TEST_F(EditorGuards, CommandStateEndsWithAnException) {
  try {
    CValmoCmdState guard;
    ASSERT_EQ(1, guard.IsNormal());
    throw std::runtime_error("command failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(1, FreshGuardAnswer());
}

TEST_F(EditorGuards, CommandStateAnswersZeroWhileAnotherContextLocksTheDocument) {
  acDocManager->executeInApplicationContext([](void*) { acDocManager->lockDocument(curDoc(), AcAp::kWrite); }, nullptr);
  {
    CValmoCmdState guard;
    EXPECT_EQ(0, guard.IsNormal());
  }
  ASSERT_EQ(Acad::eOk, acDocManager->unlockDocument(doc));
  // Refused, it marked nothing.
  EXPECT_EQ(1, FreshGuardAnswer());
  // The caller's own lock does not count.
  CValmoLockDoc own;
  ASSERT_NE(nullptr, own.GetDocument());
  EXPECT_EQ(1, FreshGuardAnswer());
}

TEST_F(EditorGuards, ForbidDocSwapGivesBackOnlyWhatItDisabled) {
  AcDbDatabase other;
  AcApDocument* second = PfHostAccess::openDocument(acDocManager, &other, "Z:\\tmp\\other.dwg");
  try {
    CForbidDocSwap guard;
    EXPECT_FALSE(acDocManager->isDocumentActivationEnabled());
    EXPECT_NE(Acad::eOk, acDocManager->activateDocument(doc));
    EXPECT_EQ(second, acDocManager->curDocument());
    throw std::runtime_error("left by an exception");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(acDocManager->isDocumentActivationEnabled());

  // Someone else disabled switching: a guard inside leaves it disabled when it ends.
  acDocManager->disableDocumentActivation();
  { CForbidDocSwap guard; }
  EXPECT_FALSE(acDocManager->isDocumentActivationEnabled());
  acDocManager->enableDocumentActivation();
  PfHostAccess::closeDocument(acDocManager, second);
}

TEST_F(EditorGuards, HighlightRemovesOnlyTheHighlightItMade) {
  const AcDbObjectId a = AddPoint(1.0), b = AddPoint(2.0), lit = AddPoint(3.0), erased = AddPoint(4.0);
  {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(entity, erased, AcDb::kForWrite));
    entity->erase();
    entity->close();
  }
  CValmoHighLight already(lit);
  ASSERT_TRUE(pfIsHighlighted(lit));
  try {
    AcDbObjectIdArray ids;
    ids.append(a);
    ids.append(AcDbObjectId::kNull);
    ids.append(erased);
    ids.append(lit);
    ids.append(b);
    // Held open for write elsewhere, the outer guard's entity cannot be highlighted by this one.
    AcDbObjectPointer<AcDbEntity> busy(lit, AcDb::kForWrite);
    CValmoHighLight guard(ids);
    busy.close();
    EXPECT_TRUE(pfIsHighlighted(a));
    EXPECT_TRUE(pfIsHighlighted(b));
    EXPECT_FALSE(pfIsHighlighted(erased));
    throw std::runtime_error("left by an exception");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(pfIsHighlighted(a));
  EXPECT_FALSE(pfIsHighlighted(b));
  EXPECT_TRUE(pfIsHighlighted(lit)) << "the outer guard's highlight stays";
  { CValmoHighLight none(AcDbObjectId::kNull); }
  EXPECT_TRUE(pfIsHighlighted(lit));
}

TEST_F(EditorGuards, AGuardNestedOnTheSameEntityLeavesTheOuterHighlightOn) {
  const AcDbObjectId a = AddPoint(0.0), b = AddPoint(1.0);
  AcDbObjectIdArray both;
  both.append(a);
  both.append(b);
  {
    CValmoHighLight outer(a);
    {
      CValmoHighLight inner(a);
      { CValmoHighLight innermost(both); }
      EXPECT_TRUE(pfIsHighlighted(a)) << "two guards still stand on it";
      EXPECT_FALSE(pfIsHighlighted(b)) << "the only guard on it ended";
    }
    EXPECT_TRUE(pfIsHighlighted(a)) << "the outer guard stands";
  }
  EXPECT_FALSE(pfIsHighlighted(a));
}

TEST_F(EditorGuards, OsmodeAddsSnapsTurnsThemOnAndRestores) {
  SetOsmode(16384 + 4);
  try {
    CValmoOsmode guard;
    EXPECT_EQ(RTNORM, guard.AddOsmode(AcDb::kOsMaskEnd));
    EXPECT_EQ(5, Osmode());
    EXPECT_EQ(RTNORM, guard.AddOsmode(AcDb::kOsMaskInt));
    EXPECT_EQ(5 | 32, Osmode());
    throw std::runtime_error("left by an exception");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(16384 + 4, Osmode());
  { CValmoOsmode untouched; }
  EXPECT_EQ(16384 + 4, Osmode());
}

}  // namespace
