// Property sets: how values are set, appended and read, how copies share them, and that every value lives exactly
// as long as a list, a set or a caller still holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pfeditorinput.h>

#include "DrawingTest.h"
#include "ValmoPropDef.h"

namespace {

// Gives the texts stored under a name in read order, so a test can compare the whole list at once.
// The return value of getProp is dropped: an absent name and a name with an empty list both come
// out as an empty vector.
std::vector<std::string> Texts(const CValmoPropDef& props, const char* name) {
  CStringArray values;
  props.getProp(name, values);
  std::vector<std::string> texts;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) texts.push_back((LPCSTR)values[i]);
  return texts;
}

// Adds to whatever the array already holds and hands back the same array, not a copy.
CStringArray& Fill(CStringArray& array, std::initializer_list<const char*> texts) {
  for (const char* text : texts) array.Add(text);
  return array;
}

// A value that counts how many of its kind are alive, to see each released once and only after its last holder.
class CountedVal : public CValmoPropVal {
 public:
  explicit CountedVal(const char* text) {
    setPropVal(text);
    ++alive;
  }
  // Overriding the destructor needs a virtual one in the base, so the count also falls when a
  // holder deletes the value through a CValmoPropVal pointer.
  ~CountedVal() override { --alive; }
  static int alive;
};
int CountedVal::alive = 0;

TEST(ValmoPropDef, RefusedSettingsLeaveTheValueInPlace) {
  CValmoPropDef props;
  ASSERT_EQ(1, props.setProp(CValmoPropDef::kDevName, "交换机", 0));
  // A list without values is refused, whereas a CStringArray without texts is accepted further
  // down. The text list refused here has one entry, and that entry is empty.
  CValmoPropValArray none;
  CStringArray emptyText;
  emptyText.Add("");
  // The five calls run while this table is being built, so by the time the loop checks the results
  // every refusal has happened. The checks after the loop therefore cover the combined effect:
  // still one property with its first value.
  const struct {
    const char* what;
    int result;
  } cases[] = {
      {"empty text", props.setProp(CValmoPropDef::kDevName, "", 0)},
      {"empty text appended", props.setProp(CValmoPropDef::kDevName, "", 1)},
      {"empty name", props.setProp("", "x", 0)},
      {"empty value list", props.setProp(CValmoPropDef::kDevName, none, 0)},
      {"text list with an empty text", props.setProp(CValmoPropDef::kDevName, emptyText, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(0, c.result) << c.what;
  EXPECT_EQ(std::vector<std::string>{"交换机"}, Texts(props, CValmoPropDef::kDevName));
  EXPECT_EQ(1, props.getPropCount());
}

TEST(ValmoPropDef, AppendingPutsNewValuesFirst) {
  CValmoPropDef props;
  // The last argument chooses between adding (1) and replacing (0). Adding to a name that does not
  // exist yet creates it.
  props.setProp("P", "a", 1);
  props.setProp("P", "b", 1);
  EXPECT_EQ((std::vector<std::string>{"b", "a"}), Texts(props, "P"));

  CStringArray texts;
  Fill(texts, {"x", "y", "z"});
  // The texts go in front one after another, so x, y, z reads back as z, y, x. Added to P, which
  // holds b, a, the same list gives z, y, x, b, a.
  EXPECT_EQ(1, props.setProp("Q", texts, 1));
  EXPECT_EQ((std::vector<std::string>{"z", "y", "x"}), Texts(props, "Q"));
  EXPECT_EQ(1, props.setProp("P", texts, 1));
  EXPECT_EQ((std::vector<std::string>{"z", "y", "x", "b", "a"}), Texts(props, "P"));

  CStringArray two;
  Fill(two, {"first", "second"});
  // With 0 each text takes the place of the one before it, so of "first" and "second" only the
  // last remains, and nothing is left of the five earlier values.
  EXPECT_EQ(1, props.setProp("P", two, 0));
  EXPECT_EQ(std::vector<std::string>{"second"}, Texts(props, "P"));
  CStringArray empty;
  EXPECT_EQ(1, props.setProp("R", empty, 1)) << "an empty list of texts is taken";
  EXPECT_TRUE(Texts(props, "R").empty());
}

TEST(ValmoPropDef, ValueListsAreSharedNotCopied) {
  CValmoPropDef props;
  props.setProp("P", "old", 0);
  CValmoPropValArray given;
  given.Add(new CValmoPropVal);
  given[0]->setPropVal("new");
  // The given value goes in front of "old", so the set now lists "new", "old".
  ASSERT_EQ(1, props.setProp("P", given, 1));
  CValmoPropValArray read;
  read.Add(new CValmoPropVal);  // replaced by the read
  ASSERT_EQ(1, props.getProp("P", read));
  // Two and not three: reading into a value list replaces its contents, while reading into a
  // CStringArray adds to them.
  ASSERT_EQ(2, read.GetSize());
  EXPECT_EQ(given[0].get(), read[0].get());
  // This entry is the object created for "old", which the test reached only through the read. The
  // change showing up in the set proves that the read hands out the stored objects themselves.
  read[1]->setPropVal("changed through the read list");
  EXPECT_EQ((std::vector<std::string>{"new", "changed through the read list"}), Texts(props, "P"));
}

TEST(ValmoPropDef, CopiesSeeTheSameProperties) {
  CValmoPropDef props;
  props.setProp("P", "1", 0);
  CValmoPropDef copy(props);
  CValmoPropDef assigned;
  // Gives the target a property of its own, to show that assignment drops it instead of merging
  // the two sets.
  assigned.setProp("Own", "x", 0);
  assigned = props;
  // Set after both the copy and the assignment, so seeing Q through the other two objects means
  // one common map, not equal contents.
  copy.setProp("Q", "2", 0);
  EXPECT_EQ(std::vector<std::string>{"2"}, Texts(props, "Q"));
  EXPECT_EQ(std::vector<std::string>{"2"}, Texts(assigned, "Q"));
  EXPECT_TRUE(Texts(assigned, "Own").empty());
  assigned.emptyPropValue();
  EXPECT_EQ(0, props.getPropCount());
}

// The refusal is reported as printed text, so this test uses the command line fixture and reads
// the message back.
class ValmoPropDefRead : public CommandLineDrawingTest {};

TEST_F(ValmoPropDefRead, SingleValueReadRefusesMultiValuedProperties) {
  CValmoPropDef props;
  props.setProp("One", "v", 0);
  props.setProp("Two", "a", 1);
  props.setProp("Two", "b", 1);
  CString text = "untouched";
  EXPECT_EQ(1, props.getProp("One", text));
  EXPECT_STREQ("v", text);
  // Discards what was captured so far, so the message found below comes from reading "Two". Taking
  // the capture there empties it again for the check on "Absent".
  PfEditorTakeCapture();
  text = "untouched";
  EXPECT_EQ(0, props.getProp("Two", text));
  EXPECT_STREQ("untouched", text);
  EXPECT_NE(std::string::npos, PfEditorTakeCapture().find(u8"此为多值属性!"));
  EXPECT_EQ(0, props.getProp("Absent", text));
  EXPECT_EQ("", PfEditorTakeCapture()) << "an absent name is no failure to report";
}

TEST(ValmoPropDef, TextReadsAppendAndAbsentNamesLeaveOutputsAlone) {
  CValmoPropDef props;
  props.setProp("P", "v", 0);
  CStringArray texts;
  texts.Add("before");
  EXPECT_EQ(1, props.getProp("P", texts));
  ASSERT_EQ(2, texts.GetSize());
  EXPECT_STREQ("before", texts[0]);
  EXPECT_STREQ("v", texts[1]);
  EXPECT_EQ(0, props.getProp("Absent", texts));
  CValmoPropValArray values;
  values.Add(new CValmoPropVal);
  EXPECT_EQ(0, props.getProp("", values));
  EXPECT_EQ(0, props.getProp("Absent", values));
  // The entry put in beforehand is still there: a read that finds nothing does not clear the list
  // either.
  EXPECT_EQ(1, values.GetSize());
}

TEST(ValmoPropDef, NamesComeInTheMapsOrder) {
  CValmoPropDef props;
  const char* names[] = {CValmoPropDef::kDevHandle,
                         CValmoPropDef::kCoding,
                         CValmoPropDef::kDevName,
                         CValmoPropDef::kPortNum,
                         "PortInNum",
                         "PortOutNum"};
  for (const char* name : names) props.setProp(name, "1", 0);
  // MFC's map visits its 17 buckets in turn; a name's bucket is its string hash modulo 17.
  std::vector<std::pair<unsigned, std::string>> expected;
  for (const char* name : names) expected.push_back({HashKey<LPCSTR>(name) % 17, name});
  // Compares bucket numbers alone; the spelling of the names has no part in the order.
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  auto all = props.getAllName();
  ASSERT_EQ(6, all->GetSize());
  EXPECT_EQ(6, props.getPropCount());
  for (INT_PTR i = 0; i < all->GetSize(); ++i) EXPECT_EQ(expected[(size_t)i].second, (LPCSTR)all->GetAt(i));
  EXPECT_EQ(1, props.emptyPropValue());
  EXPECT_EQ(0, props.getPropCount());
  EXPECT_EQ(0, props.getAllName()->GetSize());
}

TEST(ValmoPropDef, NamesSharingABucketComeAsMfcsMapGivesThem) {
  // Forty names fill the 17 buckets several deep; MFC's own map, filled alike, gives the order to expect.
  CValmoPropDef props;
  // Uses the same insertions in the same order as the property set. The stored numbers are not
  // compared, just the sequence of the keys.
  CMap<CString, LPCSTR, int, int> mfc;
  for (int i = 0; i < 40; ++i) {
    CString name;
    name.Format(i % 2 ? "DevProp-%d" : "port_%d", i);
    props.setProp(name, "v", 0);
    mfc.SetAt(name, i);
  }
  // The MFC map is not touched again here, so its order still stems from the first insertions.
  props.setProp("port_0", "again", 0);  // written over: keeps its place
  std::vector<std::string> expected;
  for (POSITION pos = mfc.GetStartPosition(); pos;) {
    CString name;
    int value = 0;
    mfc.GetNextAssoc(pos, name, value);
    expected.push_back((LPCSTR)name);
  }
  std::vector<std::string> names;
  auto all = props.getAllName();
  for (INT_PTR i = 0; i < all->GetSize(); ++i) names.push_back((LPCSTR)all->GetAt(i));
  EXPECT_EQ(expected, names);
  EXPECT_EQ(std::vector<std::string>{"again"}, Texts(props, "port_0"));
}

TEST(ValmoPropDef, ValuesLiveWhileAnyHolderReachesThem) {
  CountedVal::alive = 0;
  CValmoPropValArray kept;
  {
    CValmoPropDef props;
    {
      CValmoPropValArray values;
      // One raw pointer goes to several holders. This works only if they share a single count for
      // the object, as separate counts would delete it more than once.
      CountedVal* shared = new CountedVal("shared");
      values.Add(shared);
      values.Add(shared);  // twice in one list
      values.Add(new CountedVal("own"));
      props.setProp("A", values, 0);
      props.setProp("B", values, 1);  // the same values under a second name
    }
    // The list had three entries but two objects, "shared" and "own". It is gone by now, so A and
    // B are what keeps them.
    EXPECT_EQ(2, CountedVal::alive) << "held by the set alone";
    props.setProp("A", "replacing", 0);
    EXPECT_EQ(2, CountedVal::alive) << "still listed under B";
    CValmoPropDef copy(props);
    copy.getProp("B", kept);
    props.emptyPropValue();
    EXPECT_EQ(0, copy.getPropCount()) << "the copy shares the emptied map";
    EXPECT_EQ(2, CountedVal::alive) << "the caller's list keeps them";
  }
  ASSERT_EQ(3, kept.GetSize());
  // A value list added with 1 keeps its own order. Turned round as a list of texts is, it would
  // start with "own".
  EXPECT_STREQ("shared", kept[0]->getPropVal());
  // Both sets were destroyed with the block above, so these three entries are the last holders of
  // the two objects.
  kept.RemoveAll();
  EXPECT_EQ(0, CountedVal::alive);

  {
    CValmoPropDef props;
    CValmoPropValArray values;
    values.Add(new CountedVal("gone with the set"));
    props.setProp("A", values, 0);
  }
  EXPECT_EQ(0, CountedVal::alive);
}

class ValmoPropDefLabels : public DrawingTest {};

TEST_F(ValmoPropDefLabels, ANamesValuesAreDrawnAndTheirLabelsFound) {
  CValmoPropDef props;
  CValmoPropValArray values;
  for (const char* text : {"a", "b", "hidden"}) {
    values.Add(new CValmoPropVal);
    values[values.GetUpperBound()]->setPropVal(text);
    values[values.GetUpperBound()]->setIsShow(std::string(text) != "hidden");
  }
  props.setProp("DevProp-型号", values, 0);
  // Drawing a name that does not exist also returns 1, so the result does not tell whether
  // anything was drawn.
  EXPECT_EQ(1, props.drawPropValText("Absent", 1));
  EXPECT_EQ(1, props.drawPropValText("DevProp-型号", 0));
  AcArray<AcDbObjectId> ids;
  EXPECT_EQ(1, props.getAllPropValTextId(ids));
  ASSERT_EQ(2, ids.length()) << "the hidden value has no label";
  for (int i = 0; i < 2; ++i) {
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(ent, ids[i], AcDb::kForRead));
    EXPECT_STREQ("AcDbMText", ent->isA()->name()) << "drawn as multi-line text, as asked";
    ent->close();
  }
  // The set holds the caller's own objects, so the 0 passed to drawPropValText shows up as a flag
  // on the value in this list.
  EXPECT_EQ(0, values[0]->getIsSingleText());

  values[1]->setTextHandle("FFFFF");  // a label erased or never drawn
  // Emptied so that the count below comes from the second call alone. Of the labels for "a" and
  // "b", the one for "b" can no longer be reached through its handle, which leaves 1.
  ids.setLogicalLength(0);
  props.getAllPropValTextId(ids);
  EXPECT_EQ(1, ids.length());
}

}  // namespace
