// Tests of CValmoXData: key/value and positional writers, the application-name cut, text length, the readers,
// the entity-list writer, registration in the right database, removal, copying and the command-line tools.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <adslib.h>
#include <pfeditorinput.h>
#include "DrawingTest.h"
#include "ValmoRbList.h"
#include "ValmoXData.h"

namespace {

// The checks read an entity's extended data as one line of code:value pairs: 1001 starts an
// application and the items after it belong to that application until the next 1001. Chains built
// by Texts are not released after SetXdata, but those handed to AddXData are released by the test
// itself.
class ValmoXDataTest : public DrawingTest {
 protected:
  // (1000 . text) items, one per text.
  static resbuf* Texts(std::initializer_list<const char*> texts) {
    resbuf* head = nullptr;
    // The link holds the address of the pointer to fill next, first head and then the rbnext of
    // the newest item. The first item therefore needs no special case, and an empty list gives a
    // null chain.
    resbuf** link = &head;
    for (const char* text : texts) {
      *link = acutBuildList(1000, text, 0);
      link = &(*link)->rbnext;
    }
    return head;
  }

  static size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search goes on one byte after each hit, so overlapping hits count as well: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
};

TEST_F(ValmoXDataTest, KeyHoldsOneValue) {
  const AcDbObjectId id = AddPoint();
  ASSERT_EQ(Acad::eOk, CValmoXData::SetXData(id, "DevId", "12"));
  // The second write replaces the value, so the key still has one item and not 12 followed by 13.
  ASSERT_EQ(Acad::eOk, CValmoXData::SetXData(id, "DevId", "13"));
  EXPECT_EQ("1001:DevId 1000:13", XDataText(id));
  char out[256] = "";
  EXPECT_EQ(1, CValmoXData::GetXdataByPos(id, const_cast<char*>("DevId"), out, 1));
  EXPECT_STREQ("13", out);
  // Positions count the items after the application name from 1. Position 0, the name itself, and
  // position 2, past the only item, both return 0.
  EXPECT_EQ(0, CValmoXData::GetXdataByPos(id, const_cast<char*>("DevId"), out, 0));
  EXPECT_EQ(0, CValmoXData::GetXdataByPos(id, const_cast<char*>("DevId"), out, 2));
  EXPECT_STREQ("13", CValmoXData::GetXData(id, "DevId"));
  EXPECT_EQ(Acad::eNullObjectId, CValmoXData::SetXData(AcDbObjectId(), "DevId", "1"));

  ASSERT_EQ(Acad::eOk, CValmoXData::SetXData(id, "Len", 2.5));
  double len = 0.0;
  EXPECT_EQ(1, CValmoXData::GetXData(len, id, "Len"));
  EXPECT_EQ(2.5, len);
  // The readers do not convert: the text 13 is not read as a number, and the real 2.5 gives an
  // empty text below.
  EXPECT_EQ(0, CValmoXData::GetXData(len, id, "DevId"));
  EXPECT_STREQ("", CValmoXData::GetXData(id, "Len"));
}

TEST_F(ValmoXDataTest, PositionalListsAppendOrReplace) {
  const AcDbObjectId id = AddPoint();
  ASSERT_EQ(1, CValmoXData::SetXdata(id, CString("Valmo"), Texts({"a"}), 1));
  // The last argument chooses between adding and replacing. With 0 the items b and c go behind a,
  // which makes c position 3; with 1 the new chain takes the place of all three.
  ASSERT_EQ(1, CValmoXData::SetXdata(id, CString("Valmo"), Texts({"b", "c"}), 0));
  EXPECT_EQ("1001:Valmo 1000:a 1000:b 1000:c", XDataText(id));
  CString text;
  EXPECT_EQ(1, CValmoXData::GetXdataByPos(id, CString("Valmo"), text, 3));
  EXPECT_STREQ("c", text);
  ASSERT_EQ(1, CValmoXData::SetXdata(id, CString("Valmo"), Texts({"d"}), 1));
  EXPECT_EQ("1001:Valmo 1000:d", XDataText(id));
  // Writing to another application leaves the items of Valmo as they are.
  EXPECT_EQ(1, CValmoXData::SetXdata(id, CString("Port"), CString("2")));
  EXPECT_EQ("1001:Valmo 1000:d 1001:Port 1000:2", XDataText(id));

  // The name is matched without regard to case, and the returned chain starts after the 1001 item.
  // The caller has to release it.
  resbuf* items = CValmoXData::GetXDataRb(const_cast<AcDbObjectId&>(id), "valmo");
  EXPECT_EQ("1000:d", ChainText(items));
  acutRelRb(items);
  AcDbObjectId none;
  EXPECT_EQ(nullptr, CValmoXData::GetXDataRb(none, "Valmo"));
}

TEST_F(ValmoXDataTest, IntegerItemIsNoText) {
  const AcDbObjectId id = AddPoint();
  ASSERT_EQ(1, CValmoXData::SetXdata(id, CString("Kind"), acutBuildList(1070, 2, 0), 1));
  EXPECT_STREQ("", CValmoXData::GetXData(id, "Kind"));
  // The buffer is filled beforehand to show that a failed read writes nothing into it, not even an
  // empty text.
  char out[256] = "unchanged";
  EXPECT_EQ(0, CValmoXData::GetXdataByPos(id, const_cast<char*>("Kind"), out, 1));
  EXPECT_STREQ("unchanged", out);
}

TEST_F(ValmoXDataTest, ApplicationNamesAreCutOnAPrivateCopy) {
  struct Case {
    const char* name;
    const char* written;
  };
  // In the last name 30 single-byte characters come before the Chinese ones. A cut at 31 bytes
  // would keep only part of the first Chinese character, so the name ends at 30.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},  // 40 bytes: 31
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},          // 32 bytes: 31
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},           // 31 bytes: whole
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123设备", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},         // never half a character
  };
  for (const Case& c : cases) {
    const AcDbObjectId id = AddPoint();
    // The name is passed in a writable buffer, since cutting it in place would change the caller's
    // text. 64 bytes hold the longest case, 40 bytes and its terminator.
    char name[64];
    strcpy(name, c.name);
    ASSERT_EQ(1, CValmoXData::SetXdata(id, name, Texts({"v"}), 1)) << c.name;
    EXPECT_STREQ(c.name, name) << "the caller's name is left alone";
    EXPECT_EQ(std::string("1001:") + c.written + " 1000:v", XDataText(id));
    EXPECT_TRUE(IsRegistered(db, c.written));
    char out[256] = "";
    EXPECT_EQ(1, CValmoXData::GetXdataByPos(id, name, out, 1)) << "readers cut the same way";
    EXPECT_STREQ("v", CValmoXData::GetXData(id, c.name));
  }
}

TEST_F(ValmoXDataTest, TextsOverTheHostLimitAreRefused) {
  const AcDbObjectId id = AddPoint();
  const std::string longest(255, 'x');
  const std::string tooLong(256, 'x');
  EXPECT_EQ(Acad::eOk, CValmoXData::SetXData(id, "Note", longest.c_str()));
  // 255 bytes are accepted and 256 are refused. A refused write keeps the old value, which the
  // next check reads back.
  EXPECT_EQ(Acad::eStringTooLong, CValmoXData::SetXData(id, "Note", tooLong.c_str()));
  EXPECT_STREQ(longest.c_str(), CValmoXData::GetXData(id, "Note"));
  // One text that is too long refuses the whole chain: the short "a" before it is not written
  // either, as the last check of this test shows.
  EXPECT_EQ(0, CValmoXData::SetXdata(id, CString("Note"), Texts({"a", tooLong.c_str()}), 1));
  EXPECT_EQ(0, CValmoXData::SetXdata(id, CString("Note"), CString(tooLong.c_str())));
  resbuf* items = Texts({tooLong.c_str()});
  AcDbObjectId target = id;
  // The items still belong to the caller when the call fails, so they are released here just as
  // after a success.
  EXPECT_EQ(RTERROR, CValmoXData::AddXData(target, "Note", items));
  acutRelRb(items);
  EXPECT_EQ("1001:Note 1000:" + longest, XDataText(id));
}

TEST_F(ValmoXDataTest, ReadingByPositionIsBounded) {
  const AcDbObjectId id = AddPoint();
  ASSERT_EQ(Acad::eOk, CValmoXData::SetXData(id, "Name", "12345"));
  // The size has to include the terminator: 12345 fits in 6 bytes. With 5 bytes the read fails
  // instead of returning a shortened text.
  char small[6] = "";
  EXPECT_EQ(1, CValmoXData::GetXdataByPos(id, const_cast<char*>("Name"), small, 1, sizeof(small)));
  EXPECT_STREQ("12345", small);
  char tiny[5] = "";
  EXPECT_EQ(0, CValmoXData::GetXdataByPos(id, const_cast<char*>("Name"), tiny, 1, sizeof(tiny)));
}

TEST_F(ValmoXDataTest, AddXDataThroughTheEntityList) {
  AcDbObjectId id = AddPoint();
  resbuf* items = Texts({"x", "y"});
  // Without an application name nothing is written, and the result RTNONE tells this apart from an
  // error.
  EXPECT_EQ(RTNONE, CValmoXData::AddXData(id, "", items));
  EXPECT_EQ("", XDataText(id));
  ASSERT_EQ(RTNORM, CValmoXData::AddXData(id, "Valmo", items));
  EXPECT_EQ("1000:x 1000:y", ChainText(items)) << "the caller keeps its items";
  EXPECT_EQ("1001:Valmo 1000:x 1000:y", XDataText(id));
  acutRelRb(items);
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode()) << "the lock was given back";

  CValmoRbList list(Texts({"z"}));
  // AddXData replaces what the application held, so x and y are gone. The list keeps its own item,
  // as its length of 1 shows.
  ASSERT_EQ(RTNORM, CValmoXData::AddXData(id, "Valmo", &list));
  EXPECT_EQ("1001:Valmo 1000:z", XDataText(id));
  EXPECT_EQ(1, list.GetLength());
}

TEST_F(ValmoXDataTest, WholeChainNeedsItsApplicationFirst) {
  AcDbObjectId id = AddPoint();
  CValmoRbList shaped(acutBuildList(1001, "Sys", 1000, "root", 0));
  // This overload takes no application name, so the chain must bring its own 1001 item at the
  // head. A chain that starts with 1000 is refused with eNullObjectId although the entity id is
  // valid.
  EXPECT_EQ(Acad::eOk, CValmoXData::AddXData(id, &shaped));
  EXPECT_EQ("1001:Sys 1000:root", XDataText(id));
  EXPECT_EQ(2, shaped.GetLength()) << "the list keeps its chain";
  CValmoRbList itemsOnly(acutBuildList(1000, "root", 0));
  EXPECT_EQ(Acad::eNullObjectId, CValmoXData::AddXData(id, &itemsOnly));
  // The cast gives the null pointer a type, so that the overload taking a chain is the one called.
  EXPECT_EQ(Acad::eNullObjectId, CValmoXData::SetXData(id, static_cast<resbuf*>(nullptr)));
}

TEST_F(ValmoXDataTest, ApplicationNamesOnAnEntity) {
  const AcDbObjectId id = AddPoint();
  CStringArray names;
  names.Add("stale");
  // An entity without extended data is an error for this reader, yet the array is still emptied,
  // so names from an earlier call cannot be taken for a result.
  EXPECT_EQ(RTERROR, CValmoXData::GetXDataAppName(id, names));
  EXPECT_EQ(0, names.GetSize());
  CValmoXData::SetXdata(id, CString("Valmo"), CString("1"));
  CValmoXData::SetXData(id, "DevId", "12");
  ASSERT_EQ(RTNORM, CValmoXData::GetXDataAppName(id, names));
  ASSERT_EQ(2, names.GetSize());
  // The names come back in the order in which the applications were written.
  EXPECT_STREQ("Valmo", names[0]);
  EXPECT_STREQ("DevId", names[1]);

  CStringArray apps, values;
  EXPECT_EQ(1, CValmoXData::GetAllXData(id, apps, values));
  ASSERT_EQ(2, apps.GetSize());
  CMapStringToString map;
  CValmoXData::GetXData(id, map);
  CString value;
  ASSERT_TRUE(map.Lookup("DevId", value));
  EXPECT_STREQ("12", value);
}

TEST_F(ValmoXDataTest, AddXDataNeedsAValueForEveryApplication) {
  const AcDbObjectId id = AddPoint();
  CStringArray apps, values;
  apps.Add("A");
  apps.Add("B");
  values.Add("1");
  CValmoXData::AddXData(id, apps, values);
  // With two names and one value nothing is written, not even the pair A and 1 that would be
  // complete.
  EXPECT_EQ("", XDataText(id));
  values.Add("2");
  CValmoXData::AddXData(id, apps, values);
  EXPECT_EQ("1001:A 1000:1 1001:B 1000:2", XDataText(id));
}

TEST_F(ValmoXDataTest, FindsEntitiesByKeyTexts) {
  const AcDbObjectId match = AddPoint(1);
  const AcDbObjectId otherId = AddPoint(2);
  const AcDbObjectId noCoding = AddPoint(3);
  // Two points get DevId 12 and the middle one gets 13. The third never gets a Coding, which
  // separates a missing key from one with some value.
  for (AcDbObjectId id : {match, otherId, noCoding}) CValmoXData::SetXData(id, "DevId", id == otherId ? "13" : "12");
  CValmoXData::SetXData(match, "Coding", "A1");
  CValmoXData::SetXData(otherId, "Coding", "A2");
  CStringArray keys, values, classes;
  keys.Add("DevId");
  keys.Add("Coding");
  values.Add("12");
  // An empty value asks only that the key be present. DevId 12 leaves the first and third points,
  // and the missing Coding then drops the third.
  values.Add("");
  // An empty class list filters nothing, while a class name restricts the result to entities of
  // that class.
  AcDbObjectIdArray found = CValmoXData::GetEntIds(keys, values, classes, db);
  ASSERT_EQ(1, found.length());
  EXPECT_EQ(match, found[0]);
  EXPECT_EQ(1, CValmoXData::GetEntIds(keys, values, CString("AcDbPoint"), db).length());
  EXPECT_EQ(0, CValmoXData::GetEntIds(keys, values, CString("AcDbLine"), db).length());
  EXPECT_EQ(2, CValmoXData::GetEntIds(CString("DevId"), CString("12"), CString(""), db).length());
  values.Add("extra");
  // Three values for two keys do not pair up, so the search returns nothing rather than ignoring
  // the extra one.
  EXPECT_EQ(0, CValmoXData::GetEntIds(keys, values, classes, db).length());
}

TEST_F(ValmoXDataTest, RemovingApplications) {
  const AcDbObjectId id = AddPoint();
  CValmoXData::SetXData(id, "A", "1");
  CValmoXData::SetXData(id, "B", "2");
  EXPECT_EQ(1, CValmoXData::DelXData(id, "A"));
  EXPECT_EQ("1001:B 1000:2", XDataText(id));
  EXPECT_EQ(1, CValmoXData::DelAllXData(id));
  EXPECT_EQ("", XDataText(id));

  CValmoXData::SetXData(id, "A", "1");
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, id, AcDb::kForRead));
  // The entity is open only for reading when it is handed over. The call must remove the data and
  // still leave the pointer usable, because the test goes on to read and close through it.
  CValmoXData::delAllXData(ent);
  resbuf* left = ent->xData();
  EXPECT_EQ(nullptr, left) << "the caller's pointer still reaches the entity";
  acutRelRb(left);
  EXPECT_EQ(Acad::eOk, ent->close());
  AcDbEntity* again = nullptr;
  // Opening for write fails while any other opening is left, so success proves that the call
  // closed whatever it opened.
  EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(again, id, AcDb::kForWrite)) << "no opening was left behind";
  again->close();
}

TEST_F(ValmoXDataTest, CopyRegistersInTheTargetsDatabase) {
  AcDbDatabase other;
  const AcDbObjectId from = AddPoint();
  const AcDbObjectId to = AddPoint(&other);
  CValmoXData::SetXData(from, "DevId", "12");
  // The name must be missing from the second database beforehand, or the check after the copy
  // would prove nothing. Extended data needs its application registered in the database of the
  // entity that carries it.
  ASSERT_FALSE(IsRegistered(&other, "DevId"));
  EXPECT_EQ(Acad::eOk, CValmoXData::CopyXData(from, to));
  EXPECT_TRUE(IsRegistered(&other, "DevId"));
  EXPECT_EQ("1001:DevId 1000:12", XDataText(to));
}

TEST_F(ValmoXDataTest, RegAppKeepsOneRecordPerName) {
  EXPECT_EQ(Acad::eOk, CValmoXData::RegApp("Valmo", db));
  // A name that differs only in case counts as registered already: the call succeeds and adds no
  // record.
  EXPECT_EQ(Acad::eOk, CValmoXData::RegApp("VALMO", db));
  CStringArray names;
  CValmoXData::GetAllAppName(names, db);
  int count = 0;
  for (int i = 0; i < names.GetSize(); ++i) count += names[i].CompareNoCase("Valmo") == 0;
  EXPECT_EQ(1, count);
  // The vertical bar is not allowed in an ordinary symbol name, so registration must report a
  // failure.
  EXPECT_NE(Acad::eOk, CValmoXData::RegApp("bad|name", db));
}

TEST_F(ValmoXDataTest, RemoveSpecialXdataAsksForEntityAndName) {
  const AcDbObjectId id = AddPoint();
  CValmoXData::SetXData(id, "A", "1");
  CValmoXData::SetXData(id, "B", "2");
  PfEditorClearInput();
  PfEditorStartCapture();
  // The answers are queued before the command runs, in the order it asks for them: the entity, an
  // empty name that makes it ask again, then "a", which removes application A despite the case.
  PfEditorPushPick(id, AcGePoint3d(0, 0, 0));
  PfEditorPushInput("");
  PfEditorPushInput("a");
  CValmoXData::RemoveSpecialXdata();
  const std::string output = PfEditorTakeCapture();
  PfEditorStopCapture();
  EXPECT_EQ("1001:B 1000:2", XDataText(id));
  EXPECT_EQ(2u, Count(output, u8"请输入扩展数据的注册应用名")) << "an empty name is asked again";
}

TEST_F(ValmoXDataTest, OutputPausesAndPrintsChunksAsHex) {
  const AcDbObjectId id = AddPoint();
  resbuf* items = nullptr;
  for (int i = 0; i < 48; ++i) {
    resbuf* item = acutBuildList(1070, i, 0);
    // Each new item goes in front, so the chain runs from 47 down to 0.
    item->rbnext = items;
    items = item;
  }
  // The first byte is zero, so output that treated the chunk as text would stop at once. All three
  // bytes have to appear, as 007A7F.
  char bytes[] = {0, 'z', '\x7f'};
  const ads_binary chunk = {3, bytes};
  resbuf* binary = acutBuildList(1004, &chunk, 0);
  binary->rbnext = items;
  ASSERT_EQ(1, CValmoXData::SetXdata(id, CString("Valmo"), binary, 1));  // 50 items with (1001 . "Valmo")
  PfEditorClearInput();
  // Two empty lines answer the two pauses. The check for pending input below shows that both were
  // used.
  PfEditorPushInput("");
  PfEditorPushInput("");
  PfEditorStartCapture();
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(ent, id, AcDb::kForRead));
  CValmoXData::outPutAllXdata(ent);
  ent->close();
  const std::string output = PfEditorTakeCapture();
  PfEditorStopCapture();
  EXPECT_EQ(2u, Count(output, "Press <ENTER> to continue..."));
  EXPECT_EQ(0u, PfEditorPendingInput());
  EXPECT_NE(std::string::npos, output.find("(1001 . \"Valmo\")\n(1004 . \"007A7F\")\n(1070 . 47)\n"));
  const size_t firstPause = output.find("Press <ENTER>");
  // The first pause comes after 24 items: the application name, the chunk and the 22 integers from
  // 47 down to 26.
  EXPECT_NE(std::string::npos, output.find("(1070 . 26)\nPress <ENTER>")) << output.substr(0, firstPause + 20);
}

}  // namespace
