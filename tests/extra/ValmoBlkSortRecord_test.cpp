// CValmoBlkSortRecord: block categories kept in a drawing, each call that goes through saved to the drawing's file
// (also when it found nothing to change), refusals and reads leaving the file alone, the saved drawing read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dbobjptr.h>
#include <pftext.h>

#include "DrawingTest.h"
#include "TempDir.h"
#include "ValmoBlkSortRecord.h"

namespace {

using Record = CValmoBlkSortRecord;

// Each test works on a drawing that already has a file in a temporary folder. Whether a call saved
// is seen from outside: ForgetFile deletes the file, the call runs, and Saved tells whether the
// file is there again. Fill and Names put names into a category and read them back in order, from
// the open drawing or from another database such as a reopened one.
class BlockCategories : public CommandLineDrawingTest {
 protected:
  void SetUp() override {
    CommandLineDrawingTest::SetUp();
    file = dir.WindowsFile("plan.dwg");
    // Gives the database a file name, which the saves made by the calls under test need. The last
    // test shows what happens without one.
    ASSERT_EQ(Acad::eOk, db->saveAs(file.c_str()));
  }

  // Removes the saved file, so that whether the next call saves shows.
  void ForgetFile() { std::remove(dir.HostFile("plan.dwg").c_str()); }
  // Tells only that the file exists, so it says something about a call only when ForgetFile came
  // right before it.
  bool Saved() const { return dir.Exists("plan.dwg"); }

  // A missing category and an empty one both come out as an empty list. Where the difference
  // matters, a test has to look at the result of GetXRecordData itself.
  std::vector<std::string> Names(const char* category, AcDbDatabase* pDb = nullptr) {
    CStringArray names;
    Record::GetXRecordData(names, category, pDb ? pDb : db);
    std::vector<std::string> out;
    for (int i = 0; i < names.GetSize(); ++i) out.push_back((LPCSTR)names[i]);
    return out;
  }

  // The category (made when missing: adding needs the drawing's categories) with the names appended.
  void Fill(const char* category, std::vector<const char*> names) {
    // The result is not checked, since a category that exists already answers 0 and is then simply
    // added to.
    Record::CreatXRecord(category, db);
    for (const char* name : names) ASSERT_EQ(1, Record::AddToXRecord(name, category, db)) << name;
  }

  // An empty definition is enough, as the categories refer to blocks by name.
  AcDbObjectId AddBlock(const char* name) {
    AcDbBlockTablePointer table(db, AcDb::kForWrite);
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    AcDbObjectId id;
    table->add(id, record);
    record->close();
    return id;
  }

  TempDir dir;
  std::string file;
};

TEST_F(BlockCategories, ChangesAreSavedAndTheCategoryIsInTheReopenedDrawing) {
  ForgetFile();
  ASSERT_EQ(1, Record::CreatXRecord("照明", db));
  EXPECT_TRUE(Saved());
  Fill("照明", {"灯A", "Lamp", "筒灯"});
  ForgetFile();
  // The list goes from 灯A, Lamp, 筒灯 to 筒灯, 灯A, Lamp. The rename below finds Lamp by "LAMP", as
  // names are compared without regard to case, and puts 壁灯 in its place.
  ASSERT_EQ(1, Record::OrderXRecordData("照明", "筒灯", 1, db));
  EXPECT_TRUE(Saved());
  ASSERT_EQ(1, Record::RenameXRecordData("照明", "LAMP", "壁灯", db));
  ASSERT_EQ(1, Record::RenameXRecord("照明", "灯具", db));
  ASSERT_EQ(1, Record::AddToXRecord("Switch", "开关", db));  // a new category with one name
  EXPECT_EQ("灯具", std::string(Record::FindBlkSort("壁灯", db)));
  EXPECT_EQ("开关", std::string(Record::FindBlkSort("switch", db)));
  EXPECT_EQ("", std::string(Record::FindBlkSort("none", db)));

  // Made without default contents, as a database must be for readDwgFile to fill it. The test
  // never saves the changes itself, so what is found here was written by the calls.
  AcDbDatabase reopened(false, true);
  ASSERT_EQ(Acad::eOk, reopened.readDwgFile(file.c_str()));
  EXPECT_EQ((std::vector<std::string>{"筒灯", "灯A", "壁灯"}), Names("灯具", &reopened));
  EXPECT_EQ((std::vector<std::string>{"Switch"}), Names("开关", &reopened));
  CStringArray categories;
  categories.Add("kept");  // names are appended
  ASSERT_EQ(1, Record::GetXRecord(categories, &reopened));
  // The entry that was there before and the two categories, 灯具 and 开关.
  ASSERT_EQ(3, categories.GetSize());
  EXPECT_STREQ("kept", categories[0]);
}

TEST_F(BlockCategories, RefusalsChangeNothingAndDoNotSave) {
  Fill("c", {"abc", "mid", "end"});
  struct Case {
    const char* what;
    int result;
  };
  CStringArray unread;
  ForgetFile();
  // The calls run here, in the order listed, while the array is being filled; the loop below only
  // looks at the results. The file must therefore be deleted before this line.
  const Case cases[] = {
      {"existing category", Record::CreatXRecord("c", db)},
      {"same name, first", Record::AddToXRecord("ABC", "c", db)},
      {"same name, middle", Record::AddToXRecord("MID", "c", db)},
      {"same name, last", Record::AddToXRecord("End", "c", db)},
      {"empty name", Record::AddToXRecord("", "c", db)},
      {"position 0", Record::OrderXRecordData("c", "mid", 0, db)},
      {"already there", Record::OrderXRecordData("c", "mid", 2, db)},
      {"absent category renamed", Record::RenameXRecord("none", "x", db)},
      {"taken category name", Record::RenameXRecord("c", "c", db)},
      {"absent category read", Record::GetXRecordData(unread, "none", db)},
  };
  for (const Case& c : cases) EXPECT_EQ(0, c.result) << c.what;
  EXPECT_FALSE(Saved());
  // The refused calls run one after another on the same category, so one check at the end covers
  // them all.
  EXPECT_EQ((std::vector<std::string>{"abc", "mid", "end"}), Names("c"));
}

TEST_F(BlockCategories, CallsThatFindNothingToChangeAnswerOneAndSave) {
  Fill("c", {"abc", "mid", "end"});
  // The calls are kept as functions, not as results, because the file has to be deleted before
  // each of them. The lambdas capture nothing and so convert to plain function pointers, with the
  // database passed in.
  const struct {
    const char* what;
    int (*call)(AcDbDatabase*);
  } cases[] = {
      {"absent name moved", [](AcDbDatabase* d) { return Record::OrderXRecordData("c", "none", 1, d); }},
      {"absent name removed", [](AcDbDatabase* d) { return Record::DelXRecordData("c", "none", d); }},
      {"absent name renamed", [](AcDbDatabase* d) { return Record::RenameXRecordData("c", "none", "x", d); }},
      {"absent category removed", [](AcDbDatabase* d) { return Record::DelXRecord("none", d); }},
  };
  for (const auto& c : cases) {
    ForgetFile();
    EXPECT_EQ(1, c.call(db)) << c.what;
    EXPECT_TRUE(Saved()) << c.what;
    EXPECT_EQ((std::vector<std::string>{"abc", "mid", "end"}), Names("c")) << c.what;
  }
  // Moving within an empty category finds the name at position 0, where it is asked to go: a refusal.
  ASSERT_EQ(1, Record::CreatXRecord("empty", db));
  ForgetFile();
  EXPECT_EQ(0, Record::OrderXRecordData("empty", "none", 1, db));
  EXPECT_FALSE(Saved());
}

TEST_F(BlockCategories, WithoutAnyCategoryAddingAndRemovingAreRefusedAndMakeNothing) {
  ForgetFile();
  // Unlike in a drawing that has some category, adding a name does not make the missing category
  // here. CreatXRecord has to come first, which is why Fill starts with it.
  EXPECT_EQ(0, Record::AddToXRecord("lamp", "c", db));
  EXPECT_EQ(0, Record::DelXRecord("c", db));
  EXPECT_FALSE(Saved());
  CStringArray categories;
  EXPECT_EQ(0, Record::GetXRecord(categories, db)) << "no category dictionary was made";
}

TEST_F(BlockCategories, OrderMovesTheNameAndDropsItsOtherOccurrences) {
  // Positions count from 1 in the finished list. Moving "A" to 3 takes "a" out, leaving b, c, d,
  // and puts "A" in third place: b, c, A, d. A position past the end, such as 9 in a list of four,
  // means the last place.
  struct Case {
    const char* block;
    unsigned position;
    std::vector<std::string> after;
  } cases[] = {
      {"c", 1, {"c", "a", "b", "d"}},
      {"A", 3, {"b", "c", "A", "d"}},  // the name as given
      {"a", 9, {"b", "c", "d", "a"}},
      {"d", 2, {"a", "d", "b", "c"}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh list. The result is ignored because in the first round there
    // is no category to remove, which is refused.
    Record::DelXRecord("list", db);
    Fill("list", {"a", "b", "c", "d"});
    EXPECT_EQ(1, Record::OrderXRecordData("list", c.block, c.position, db)) << c.block;
    EXPECT_EQ(c.after, Names("list")) << c.block << " to " << c.position;
  }
}

TEST_F(BlockCategories, RemovingNamesKeepsTheEmptyCategory) {
  Fill("c", {"one"});
  ASSERT_EQ(1, Record::DelXRecordData("c", "ONE", db));
  EXPECT_TRUE(Names("c").empty());
  CStringArray names;
  // The result 1 shows that the category is still there: a missing one would answer 0 with the
  // same empty list.
  EXPECT_EQ(1, Record::GetXRecordData(names, "c", db));
  ASSERT_EQ(1, Record::AddToXRecord("two", "c", db));
  EXPECT_EQ((std::vector<std::string>{"two"}), Names("c"));
  ASSERT_EQ(1, Record::DelXRecord("c", db));
  EXPECT_EQ("", std::string(Record::FindBlkSort("two", db)));
}

TEST_F(BlockCategories, BlockIdsTakeTheNamesOfMissingBlocksOutOfTheCategory) {
  const AcDbObjectId door = AddBlock("door");
  const AcDbObjectId lamp = AddBlock("lamp");
  // The order differs from the one in which the blocks were made, so the ids below show that the
  // category's order is followed.
  Fill("c", {"lamp", "gone", "door"});
  ForgetFile();
  // This overload also changes the drawing: "gone" has no block, so it is taken out of the
  // category and the drawing is saved, although the call looks like a read.
  const AcArray<AcDbObjectId> ids = Record::GetXRecordData("c", db);
  ASSERT_EQ(2, ids.length());
  EXPECT_EQ(lamp, ids[0]);
  EXPECT_EQ(door, ids[1]);
  EXPECT_EQ((std::vector<std::string>{"lamp", "door"}), Names("c"));
  EXPECT_TRUE(Saved());
  // A null database gives an empty array.
  EXPECT_EQ(0, Record::GetXRecordData("c", nullptr).length());
}

TEST_F(BlockCategories, AFailedSaveIsToldButTheChangeStandsAndIsNoRefusal) {
  AcDbDatabase unnamed;  // never saved: it has no file to save to
  // Taking the captured text also empties it, so each check below sees only what the call just
  // before it printed.
  PfEditorTakeCapture();
  EXPECT_EQ(1, Record::CreatXRecord("c", &unnamed));
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(PfGbkToUtf8("未能保存")));
  EXPECT_EQ(1, Record::AddToXRecord("lamp", "c", &unnamed));
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(PfGbkToUtf8("未能保存")));
  // Both changes are in the database although neither could be saved: the result 1 speaks of the
  // change, and the failed save shows only in the message.
  EXPECT_EQ((std::vector<std::string>{"lamp"}), Names("c", &unnamed));
  // A refusal says nothing of saving.
  EXPECT_EQ(0, Record::AddToXRecord("LAMP", "c", &unnamed));
  EXPECT_EQ(std::string::npos, PfEditorTakeCapture().find(PfGbkToUtf8("未能保存")));
}

}  // namespace
