// Extended data: every group code round trip, registration, replacing and removing an application's data, and
// extended data through entity lists.
#include <cstring>
#include <new>
#include <string>

#include "acedads.h"
#include "acutads.h"
#include "db_fixture.h"

namespace {

// While set, allocations that report failure instead of throwing (the host's copies of extended data) fail.
bool gFailNothrowNew = false;

}  // namespace

// Otherwise they take what the throwing forms take, so that each block is freed by the delete that matches it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The check comes before the allocation, so a failing call takes nothing that would need
  // freeing. The throwing forms do not look at the flag, so strings and other plain allocations go
  // on working while it is set.
  if (gFailNothrowNew) return nullptr;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    // This form is noexcept, so a bad_alloc that got out would end the program; it becomes the
    // null pointer that callers of the nothrow form test for.
    return nullptr;
  }
}

// Replacing the single form is not enough: the library's default array form goes through the
// throwing operator new[], so a nothrow array allocation would miss the flag.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (gFailNothrowNew) return nullptr;
  try {
    return ::operator new[](size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

// Helpers that open, use and close the object in one step and turn a chain into a string, so that
// a test compares a whole chain at once.
class XData : public DbTest {
 protected:
  AcDbObjectId point() { return add(new AcDbPoint(AcGePoint3d(0, 0, 0))); }
  // Takes over the chain: it is released even when the open or the write fails, so callers pass
  // acutBuildList straight in and must not use the chain afterwards. Returns the status of the
  // open if that failed, otherwise that of setXData.
  Acad::ErrorStatus set(const AcDbObjectId& id, resbuf* chain) {
    AcDbObject* obj = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(obj, id, AcDb::kForWrite);
    if (es == Acad::eOk) {
      es = obj->setXData(chain);
      obj->close();
    }
    acutRelRb(chain);
    return es;
  }
  // A null app asks for the data of all applications. Null comes back both when there is no such
  // data and when the object cannot be opened. The caller releases the chain.
  resbuf* get(const AcDbObjectId& id, const char* app) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return nullptr;
    resbuf* chain = obj->xData(app);
    obj->close();
    return chain;
  }
  // "A:a B:b" for (1001 . "A") (1000 . "a") (1001 . "B") (1000 . "b").
  static std::string text(const resbuf* chain) {
    // For chains of strings alone: rstring is read whatever the group code, and for a number or a
    // point that is the wrong member of the union. Values follow one another without a separator,
    // so the strings "a2" and "a3" under "a" give "a:a2a3".
    std::string shown;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
      shown += rb->restype == 1001 ? std::string(shown.empty() ? "" : " ") + rb->resval.rstring + ":"
                                   : std::string(rb->resval.rstring);
    return shown;
  }
  // A space follows each code, the last too, so expected strings end in one. A null chain gives
  // the empty string.
  static std::string codes(const resbuf* chain) {
    std::string text;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) text += std::to_string(rb->restype) + " ";
    return text;
  }
};

TEST_F(XData, EveryGroupCodeRoundTrips) {
  regApp("VALMO");
  const AcDbObjectId id = point();
  const ads_point p = {1, 2, 3};
  // The zero byte in front would cut the chunk to nothing if it were copied as a string; its
  // length has to come from clen.
  char bytes[] = {'\0', 'z', '\x7f'};
  const ads_binary chunk = {3, bytes};
  // 1071 gets a value that does not fit 16 bits and 1070 a negative one, so a mix-up of the two
  // widths shows. The closing 0 ends the argument list.
  ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "VALMO", 1000, "设备", 1002, "{", 1003, "0", 1005, "1F", 1002, "}",
                                             1004, &chunk, 1010, p, 1011, p, 1012, p, 1013, p, 1040, 1.25, 1041, 2.5,
                                             1042, 0.5, 1070, -7, 1071, int32_t(123456), 0)));
  // Registered as VALMO, asked for as valmo: the lookup takes no notice of case.
  resbuf* chain = get(id, "valmo");
  EXPECT_EQ("1001 1000 1002 1003 1005 1002 1004 1010 1011 1012 1013 1040 1041 1042 1070 1071 ", codes(chain));
  const resbuf* rb = chain->rbnext;
  EXPECT_STREQ("设备", rb->resval.rstring);
  // The hops count from the 1000 group, at position 1 of the chain: five on is 1004 at 6, five
  // more 1040 at 11, three more 1070 at 14, with 1071 next. A group added to the list above moves
  // these counts.
  for (int i = 0; i < 5; ++i) rb = rb->rbnext;
  ASSERT_EQ(3, rb->resval.rbinary.clen);
  EXPECT_EQ(0, std::memcmp(bytes, rb->resval.rbinary.buf, 3));
  for (int i = 0; i < 5; ++i) rb = rb->rbnext;
  EXPECT_EQ(1.25, rb->resval.rreal);
  for (int i = 0; i < 3; ++i) rb = rb->rbnext;
  EXPECT_EQ(-7, rb->resval.rint);
  EXPECT_EQ(123456, rb->rbnext->resval.rlong);
  acutRelRb(chain);
}

TEST_F(XData, ApplicationsMustBeRegistered) {
  const AcDbObjectId id = point();
  EXPECT_EQ(Acad::eRegappIdNotFound, set(id, acutBuildList(1001, "NOAPP", 1000, "x", 0)));
  EXPECT_EQ(RTNORM, acdbRegApp("NOAPP"));
  EXPECT_EQ(RTERROR, acdbRegApp("noapp")) << "already registered";
  EXPECT_EQ(Acad::eOk, set(id, acutBuildList(1001, "NOAPP", 1000, "x", 0)));
  // Group 1 is a string code outside the range of extended data. In the write after this one the
  // code is fine, but no 1001 says whose data it is.
  EXPECT_EQ(Acad::eInvalidDxfCode, set(id, acutBuildList(1001, "NOAPP", 1, "x", 0)));
  EXPECT_EQ(Acad::eInvalidInput, set(id, acutBuildList(1000, "no app first", 0)));
}

TEST_F(XData, EachApplicationIsReplacedInPlaceOrRemoved) {
  regApp("A");
  regApp("B");
  regApp("C");
  const AcDbObjectId id = point();
  // Each application read by name between the writes sees the groups as they are after the last one.
  auto groupCodes = [&](const char* app) {
    // An application without data gives a null chain here, which both codes and acutRelRb take.
    resbuf* group = get(id, app);
    const std::string text = codes(group);
    acutRelRb(group);
    return text;
  };
  ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "A", 1000, "a", 1001, "B", 1070, 1, 0)));
  EXPECT_EQ("1001 1070 ", groupCodes("b"));
  EXPECT_EQ("", groupCodes("C"));
  // C is named before A, yet the order afterwards is A, B, C: A keeps its place with two strings
  // instead of one, B is not named and stays, and C is new and goes to the end.
  ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "C", 1040, 1.0, 1001, "A", 1000, "a2", 1000, "a3", 0)));
  EXPECT_EQ("1001 1000 1000 ", groupCodes("A"));
  EXPECT_EQ("1001 1040 ", groupCodes("C"));
  resbuf* all = get(id, nullptr);
  EXPECT_EQ("1001 1000 1000 1001 1070 1001 1040 ", codes(all));
  EXPECT_STREQ("a2", all->rbnext->resval.rstring);
  acutRelRb(all);

  ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "B", 0))) << "the name alone removes";
  EXPECT_EQ(nullptr, get(id, "B"));
  EXPECT_EQ("1001 1040 ", groupCodes("C"));
  all = get(id, nullptr);
  EXPECT_EQ("1001 1000 1000 1001 1040 ", codes(all));
  acutRelRb(all);

  ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "A", 0)));
  ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "C", 0)));
  EXPECT_EQ(nullptr, get(id, nullptr)) << "the last application removed leaves none";
  ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "B", 1070, 2, 0)));
  EXPECT_EQ("1001 1070 ", groupCodes("B"));
}

// A write of several groups works through them in order on what the object holds (a group keeps its name as
// written); every application read by name afterwards is what the whole data shows, and a write over the size
// limit changes nothing.
TEST_F(XData, SeveralGroupsOfOneWriteMergeInOrder) {
  // D is registered but not part of the starting data, so a case can add it, or remove it while it
  // is absent.
  for (const char* app : {"A", "B", "C", "D"}) regApp(app);
  struct Case {
    const char* what;
    // A function rather than a chain, because set releases what it is given: each chain is built
    // when its case runs. The lambdas capture nothing, which lets them convert to this plain
    // pointer.
    resbuf* (*write)();
    Acad::ErrorStatus es;
    const char* after;   // the whole data
    const char* byName;  // A, B, C and D read one by one
  };
  // In the second case the bare A removes A:a, so the a that follows finds nothing to replace and
  // goes behind C: the whole data reads B, C, a, while reading by name still meets a first.
  const Case cases[] = {
      {"one replaced in place", [] { return acutBuildList(1001, "B", 1000, "b2", 0); }, Acad::eOk, "A:a B:b2 C:c",
       "A:a B:b2 C:c"},
      {"removed and added again at the end", [] { return acutBuildList(1001, "A", 1001, "a", 1000, "a2", 0); },
       Acad::eOk, "B:b C:c a:a2", "a:a2 B:b C:c"},
      {"added and another removed", [] { return acutBuildList(1001, "D", 1000, "d", 1001, "c", 0); }, Acad::eOk,
       "A:a B:b D:d", "A:a B:b D:d"},
      {"written back as held", [] { return acutBuildList(1001, "B", 1000, "b", 0); }, Acad::eOk, "A:a B:b C:c",
       "A:a B:b C:c"},
      {"written twice: the last stays", [] { return acutBuildList(1001, "B", 1000, "x", 1001, "b", 1000, "y", 0); },
       Acad::eOk, "A:a b:y C:c", "A:a b:y C:c"},
      {"an absent one removed", [] { return acutBuildList(1001, "D", 0); }, Acad::eOk, "A:a B:b C:c", "A:a B:b C:c"},
      {"the first replaced", [] { return acutBuildList(1001, "a", 1000, "a2", 1000, "a3", 0); }, Acad::eOk,
       "a:a2a3 B:b C:c", "a:a2a3 B:b C:c"},
      {"the last replaced", [] { return acutBuildList(1001, "C", 1000, "c2", 0); }, Acad::eOk, "A:a B:b C:c2",
       "A:a B:b C:c2"},
      {"the first removed", [] { return acutBuildList(1001, "A", 0); }, Acad::eOk, "B:b C:c", "B:b C:c"},
      {"the last removed", [] { return acutBuildList(1001, "c", 0); }, Acad::eOk, "A:a B:b", "A:a B:b"},
      {"over the size limit", [] { return acutBuildList(1001, "B", 1000, std::string(16383, 'x').c_str(), 0); },
       Acad::eXdataSizeExceeded, "A:a B:b C:c", "A:a B:b C:c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new point for each case, so that none starts from what the one before wrote.
    const AcDbObjectId id = point();
    ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "A", 1000, "a", 1001, "B", 1000, "b", 1001, "C", 1000, "c", 0)));
    acutRelRb(get(id, "b"));  // the applications listed before the write
    EXPECT_EQ(c.es, set(id, c.write()));
    resbuf* all = get(id, nullptr);
    EXPECT_EQ(c.after, text(all));
    acutRelRb(all);
    std::string byName;
    for (const char* app : {"a", "B", "c", "D"}) {
      resbuf* group = get(id, app);
      // An application without data adds nothing, not even a space, so "A:a B:b" says that C and D
      // are both absent.
      if (group != nullptr) byName += (byName.empty() ? "" : " ") + text(group);
      acutRelRb(group);
    }
    EXPECT_EQ(c.byName, byName);
  }
  // The limit holds for what earlier writes left, however many applications each write brings.
  const AcDbObjectId id = point();
  const std::string large(9000, 'x');  // two of them pass the limit
  ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "A", 1000, "a", 0)));
  EXPECT_EQ(Acad::eOk, set(id, acutBuildList(1001, "B", 1000, large.c_str(), 0)));
  EXPECT_EQ(Acad::eXdataSizeExceeded, set(id, acutBuildList(1001, "C", 1000, large.c_str(), 0)));
  // Accepted because B gives up its 9000 characters in the same write: what counts is the data
  // after the merge, not old and new together.
  EXPECT_EQ(Acad::eOk, set(id, acutBuildList(1001, "B", 1000, "b", 1001, "C", 1000, large.c_str(), 0)));
  EXPECT_EQ(Acad::eXdataSizeExceeded, set(id, acutBuildList(1001, "D", 1000, large.c_str(), 0)));
  resbuf* all = get(id, nullptr);
  EXPECT_TRUE(text(all) == "A:a B:b C:" + large);
  acutRelRb(all);
  // A group made smaller gives its room back.
  EXPECT_EQ(Acad::eOk, set(id, acutBuildList(1001, "C", 1000, "c", 0)));
  EXPECT_EQ(Acad::eOk, set(id, acutBuildList(1001, "D", 1000, large.c_str(), 0)));
  // D holds the 9000 characters by now, so a large B would again be the second one.
  EXPECT_EQ(Acad::eXdataSizeExceeded, set(id, acutBuildList(1001, "B", 1000, large.c_str(), 0)));
  all = get(id, nullptr);
  EXPECT_TRUE(text(all) == "A:a B:b C:c D:" + large);
  acutRelRb(all);
}

// Without memory for the copy of what it brings, a write reports it and leaves the object's data as it was.
TEST_F(XData, AWriteWithoutMemoryChangesNothing) {
  for (const char* app : {"A", "B", "C"}) regApp(app);
  struct Case {
    const char* what;
    resbuf* (*write)();
  };
  const Case cases[] = {
      {"one replaced", [] { return acutBuildList(1001, "B", 1000, "b2", 0); }},
      {"one added", [] { return acutBuildList(1001, "C", 1000, "c", 0); }},
      {"several", [] { return acutBuildList(1001, "C", 1000, "c", 1001, "A", 1000, "a2", 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AcDbObjectId id = point();
    ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "A", 1000, "a", 1001, "B", 1000, "b", 0)));
    acutRelRb(get(id, "b"));  // the applications listed before the write
    // Built while memory is available. The set helper is no use here, since the shortage must
    // cover setXData alone and not the open.
    resbuf* chain = c.write();
    AcDbObject* obj = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(obj, id, AcDb::kForWrite));
    gFailNothrowNew = true;
    const Acad::ErrorStatus es = obj->setXData(chain);
    // Switched off before anything that could leave the test: an assertion returning early between
    // the two assignments would carry the shortage into later tests.
    gFailNothrowNew = false;
    obj->close();
    acutRelRb(chain);
    EXPECT_EQ(Acad::eOutOfMemory, es);
    resbuf* all = get(id, nullptr);
    EXPECT_EQ("A:a B:b", text(all));
    acutRelRb(all);
    resbuf* b = get(id, "B");
    EXPECT_EQ("B:b", text(b));
    acutRelRb(b);
  }
}

TEST_F(XData, WritingNeedsTheObjectOpenForWrite) {
  regApp("A");
  const AcDbObjectId id = point();
  AcDbObject* obj = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(obj, id, AcDb::kForRead));
  resbuf* chain = acutBuildList(1001, "A", 1000, "a", 0);
  EXPECT_EQ(Acad::eNotOpenForWrite, obj->setXData(chain));
  acutRelRb(chain);
  obj->close();
}

TEST_F(XData, EntityListsCarryAndReplaceExtendedData) {
  regApp("DevId");
  regApp("Other");
  const AcDbObjectId id = add(new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4, 0)));
  // Written before the list is taken, to show that acdbEntMod with data for DevId leaves another
  // application's data in place.
  ASSERT_EQ(Acad::eOk, set(id, acutBuildList(1001, "Other", 1000, "keep", 0)));
  ads_name name;
  acdbGetAdsName(name, id);

  resbuf* list = acdbEntGet(name);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(-1, list->restype);
  EXPECT_EQ(id.asOldId(), list->resval.rlname[0]);
  EXPECT_STREQ("LINE", list->rbnext->resval.rstring);
  bool sawStart = false;
  for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext) {
    EXPECT_NE(-3, rb->restype) << "no extended data without acdbEntGetX";
    if (rb->restype == 10) sawStart = rb->resval.rpoint[0] == 1 && rb->resval.rpoint[1] == 2;
  }
  EXPECT_TRUE(sawStart);

  // The entity-list way of the helpers: append (-3 (1001 . app) items) and modify.
  resbuf* tail = list;
  while (tail->rbnext != nullptr) tail = tail->rbnext;
  // The new groups hang on the last node and become part of the list, so the single release below
  // frees them too.
  tail->rbnext = acutBuildList(-3, 1001, "DevId", 1000, "12", 0);
  EXPECT_EQ(RTNORM, acdbEntMod(list));
  acutRelRb(list);

  resbuf* apps = acutBuildList(RTSTR, "*", 0);
  list = acdbEntGetX(name, apps);
  acutRelRb(apps);
  std::string xdata;
  // Stays true once the -3 marker is passed, so that a 1000 counts only as extended data. Other
  // was on the line first and DevId came behind it, which gives "keep;12;".
  bool inXData = false;
  for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext) {
    inXData = inXData || rb->restype == -3;
    if (inXData && rb->restype == 1000) xdata += std::string(rb->resval.rstring) + ";";
  }
  EXPECT_EQ("keep;12;", xdata);
  acutRelRb(list);

  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, id, AcDb::kForRead));
  EXPECT_EQ(AcGePoint3d(3, 4, 0), line->endPoint()) << "the fields were written back unchanged";
  line->close();
}

TEST_F(XData, EntityListChangesTheEntity) {
  const AcDbObjectId id = add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 1), 2.0));
  ads_name name;
  acdbGetAdsName(name, id);
  resbuf* list = acdbEntGet(name);
  for (resbuf* rb = list; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype == 40) rb->resval.rreal = 7.0;
    // acutUpdString frees the old string and stores a copy, so the list still owns what acutRelRb
    // frees later. Assigning the literal itself would have it free memory that was not allocated.
    if (rb->restype == 8) acutUpdString("NEW", rb->resval.rstring);
  }
  ASSERT_EQ(RTNORM, acdbEntMod(list));
  acutRelRb(list);
  AcDbCircle* circle = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(circle, id, AcDb::kForRead));
  EXPECT_EQ(7.0, circle->radius());
  char* layer = circle->layer();
  EXPECT_STREQ("NEW", layer) << "a layer the drawing lacked is made";
  acutDelString(layer);
  circle->close();
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Acad::eOk, db->getLayerTable(layers));
  EXPECT_TRUE(layers->has("NEW"));
  layers->close();
}

}  // namespace
