// The host's -LAYER: each option on the layers its name list matches, the current layer's exceptions (it is never
// frozen; turning it off is asked first), the listing, and a list that matches nothing.
#include <gtest/gtest.h>

#include <string>

#include "HostCommands.h"
#include "TextSearch.h"
#include "db_fixture.h"
#include "dbsymtb.h"
#include "pfcommandline.h"
#include "pfeditorinput.h"

namespace {

struct LayerCase {
  const char* name;
  bool shut;           // A and B start off, frozen and locked
  const char* typed;   // after "-LAYER\n"
  const char* states;  // "NAME:ofl" for 0, A and B: off, frozen, locked ("-" where not)
  const char* said;    // a line the command line shows ("" for none to look for)
};

const LayerCase kLayerCases[] = {
    {"OnThawUnlockGiveEverythingBack", true, "ON\n*\nT\n*\nU\n*\n\n", "0:--- A:--- B:---", ""},
    {"OffAsksBeforeTheCurrentLayer", false, "OFF\n*\nN\n\n", "0:--- A:o-- B:o--",
     "Really want layer 0 (the CURRENT layer) off? <N>"},
    {"OffOfTheCurrentLayerWhenConfirmed", false, "OFF\n0\nY\n\n", "0:o-- A:--- B:---", ""},
    {"FreezeLeavesTheCurrentLayer", false, "F\n*\n\n", "0:--- A:-f- B:-f-",
     "Cannot freeze layer \"0\".  It is the CURRENT layer."},
    {"LockByAListOfPatterns", false, "LO\nA,b\n\n", "0:--- A:--l B:--l", ""},
    {"ThawOnlyWhatMatches", true, "T\nB\n\n", "0:--- A:ofl B:o-l", ""},
    {"AListThatMatchesNothing", false, "ON\nZZZ\n\n", "0:--- A:--- B:---", "No matching layer names found."},
    {"TheListingShowsEachState", true, "?\nA\n\n", "0:--- A:ofl B:ofl", "Off Frozen Locked"},
};

class LayerCommand : public DbTest, public ::testing::WithParamInterface<LayerCase> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    PfEditorClearInput();
    PfCommandLineSetReader(nullptr);
    PfEditorStartCapture();
  }
  void TearDown() override {
    PfEditorStopCapture();
    PfEditorClearInput();
    DbTest::TearDown();
  }

  std::string type(const std::string& text) {
    PfCommandLineType(text.c_str());
    while (PfCommandLineStep()) {
    }
    return PfEditorTakeCapture();
  }

  void addShutLayer(const char* name, bool shut) {
    AcDbObjectId id;
    AcDbLayerTableRecord* layer = newRecord<AcDbLayerTable, AcDbLayerTableRecord>(name, id);
    layer->setIsOff(shut);
    layer->setIsFrozen(shut);
    layer->setIsLocked(shut);
    layer->close();
  }

  std::string states() {
    std::string text;
    for (const char* name : {"0", "A", "B"}) {
      AcDbLayerTable* table = nullptr;
      if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return "no layer table";
      AcDbLayerTableRecord* layer = nullptr;
      const Acad::ErrorStatus es = table->getAt(name, layer, AcDb::kForRead);
      table->close();
      if (es != Acad::eOk) return std::string("no layer ") + name;
      text += std::string(text.empty() ? "" : " ") + name + ":" + (layer->isOff() ? "o" : "-") +
              (layer->isFrozen() ? "f" : "-") + (layer->isLocked() ? "l" : "-");
      layer->close();
    }
    return text;
  }
};

TEST_P(LayerCommand, EachOptionChangesTheMatchingLayers) {
  const LayerCase& c = GetParam();
  addShutLayer("A", c.shut);
  addShutLayer("B", c.shut);
  const std::string out = type(std::string("-LAYER\n") + c.typed);
  EXPECT_EQ(c.states, states()) << out;
  if (*c.said != '\0') {
    EXPECT_TRUE(contains(out, c.said)) << out;
  }
  EXPECT_FALSE(contains(out, "Unknown command")) << out;
}

INSTANTIATE_TEST_SUITE_P(Options, LayerCommand, ::testing::ValuesIn(kLayerCases),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

}  // namespace
