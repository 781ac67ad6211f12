// Run-time class information of CObject (kind tests, dynamic creation, look-up by name) and the exceptions:
// deletion rules, messages, the TRY/CATCH macros.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Checks run-time class information through three small classes, each declared with a different
// MFC macro: CShape can only be tested for its kind, CCircle can also be created from its class,
// and CSquare can also be found by name. The exception tests follow who owns a thrown object.
// CCountedException adds one to an int in the test when it is destroyed, so a test can tell
// whether Delete or a catch macro really ended it.
class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
  DECLARE_SERIAL(CSquare)

 public:
  // The initial value doubles as proof that creation by name ran the constructor.
  int side = 4;
};
// The 2 is the schema number, read back through m_wSchema in the first test.
IMPLEMENT_SERIAL(CSquare, CShape, 2)

TEST(RuntimeClass, KindTestsFollowTheDerivation) {
  CCircle circle;
  CSquare square;
  struct Row {
    const CObject* object;
    CRuntimeClass* someClass;
    bool expected;
  } rows[] = {
      {&circle, RUNTIME_CLASS(CObject), true},     {&circle, RUNTIME_CLASS(CShape), true},
      {&circle, RUNTIME_CLASS(CCircle), true},     {&circle, RUNTIME_CLASS(CSquare), false},
      {&square, RUNTIME_CLASS(CSquare), true},     {&square, RUNTIME_CLASS(CCircle), false},
      {&square, RUNTIME_CLASS(CException), false},
  };
  for (const Row& row : rows) {
    // IsKindOf gives a BOOL, so it is compared with FALSE to get a real bool before matching it
    // with the expected value.
    EXPECT_EQ(row.expected, row.object->IsKindOf(row.someClass) != FALSE)
        << row.object->GetRuntimeClass()->m_lpszClassName << " of " << row.someClass->m_lpszClassName;
  }
  EXPECT_STREQ("CCircle", circle.GetRuntimeClass()->m_lpszClassName);
  EXPECT_EQ(static_cast<int>(sizeof(CSquare)), square.GetRuntimeClass()->m_nObjectSize);
  EXPECT_FALSE(circle.IsSerializable());
  EXPECT_TRUE(square.IsSerializable());
  EXPECT_EQ(2u, RUNTIME_CLASS(CSquare)->m_wSchema);

  // The cast goes by the object's real class, not by the pointer's type: a circle passes as its
  // base CShape, but gives null for the sibling CSquare.
  CObject* asObject = &circle;
  EXPECT_EQ(&circle, DYNAMIC_DOWNCAST(CShape, asObject));
  EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CSquare, asObject));
}

TEST(RuntimeClass, CreationByClassAndBySerializableName) {
  // CreateObject hands over a new heap object, so the smart pointer has to own it.
  std::unique_ptr<CObject> circle(RUNTIME_CLASS(CCircle)->CreateObject());
  ASSERT_NE(nullptr, circle);
  EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject());  // not DECLARE_DYNCREATE

  EXPECT_EQ(RUNTIME_CLASS(CSquare), CRuntimeClass::FromName("CSquare"));
  EXPECT_EQ(nullptr, CRuntimeClass::FromName("CCircle"));  // only serializable classes are listed
  EXPECT_EQ(nullptr, CRuntimeClass::FromName("CNoSuchClass"));
  std::unique_ptr<CObject> square(CRuntimeClass::CreateObject("CSquare"));
  ASSERT_NE(nullptr, square);
  EXPECT_EQ(4, static_cast<CSquare*>(square.get())->side);
}

// An exception that counts its destructions.
class CCountedException : public CException {
 public:
  explicit CCountedException(int* deleted) : deleted_(deleted) {}
  ~CCountedException() override { ++*deleted_; }

 private:
  // Not owned: the int must outlive the exception, since the destructor writes to it.
  int* deleted_;
};

TEST(Exceptions, DeleteFreesOnlyExceptionsMadeWithNew) {
  int deleted = 0;
  (new CCountedException(&deleted))->Delete();
  EXPECT_EQ(1, deleted);

  CException* first = nullptr;
  CException* second = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    first = e;
    e->Delete();  // a static object: it stays
  }
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    second = e;
  }
  // Both throws gave the same address, although Delete was called after the first one.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->IsKindOf(RUNTIME_CLASS(CSimpleException)));
  // MFC throws pointers, so the expected type needs the star.
  EXPECT_THROW(AfxThrowNotSupportedException(), CNotSupportedException*);
  EXPECT_THROW(AfxThrowInvalidArgException(), CInvalidArgException*);
}

TEST(Exceptions, MessagesAreCutToTheBuffer) {
  CMemoryException memory;
  char buffer[64];
  // Starts at 99 so that the 0 checked below must have been written by the call.
  UINT help = 99;
  EXPECT_TRUE(memory.GetErrorMessage(buffer, sizeof buffer, &help));
  EXPECT_STREQ("Out of memory.", buffer);
  EXPECT_EQ(0u, help);
  char small[4];
  EXPECT_TRUE(memory.GetErrorMessage(small, sizeof small));
  // The size includes the terminator: 4 bytes hold three letters and the closing zero.
  EXPECT_STREQ("Out", small);

  int deleted = 0;
  CCountedException plain(&deleted);
  // Filled beforehand so that the empty string below shows that a failed call clears the buffer.
  std::strcpy(buffer, "stale");
  EXPECT_FALSE(plain.GetErrorMessage(buffer, sizeof buffer));
  EXPECT_STREQ("", buffer);
}

TEST(Exceptions, CatchMacrosDeleteUnlessPassedOn) {
  int deleted = 0;
  bool caught = false;
  TRY { throw new CCountedException(&deleted); }
  CATCH(CMemoryException, e) { ADD_FAILURE() << "wrong handler"; }
  // CCountedException declares no class information of its own, so it answers with that of
  // CException.
  AND_CATCH(CException, e) { caught = e->IsKindOf(RUNTIME_CLASS(CException)); }
  END_CATCH
  EXPECT_TRUE(caught);
  // The handler never calls Delete; the macros did it on leaving the block.
  EXPECT_EQ(1, deleted);

  CException* passedOn = nullptr;
  try {
    TRY { throw new CCountedException(&deleted); }
    // THROW_LAST passes the same object on, and the duty to delete it goes to the outer handler.
    // The count therefore stays at 1 until Delete is called there.
    CATCH_ALL(e) { THROW_LAST(); }
    END_CATCH_ALL
  } catch (CException* e) {
    passedOn = e;
  }
  ASSERT_NE(nullptr, passedOn);
  EXPECT_EQ(1, deleted);  // still alive for the outer handler
  passedOn->Delete();
  EXPECT_EQ(2, deleted);
}

}  // namespace
