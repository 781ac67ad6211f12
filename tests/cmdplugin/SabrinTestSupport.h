// A fresh drawing for Sabrin's command tests: layers with their states, lines, texts, dimensions and blocks with
// attributes in model space, an entity's colour, layer and application data read back, and the command line
// captured (UTF-8 converted to GBK).
#pragma once

#include <string>

#include <dbid.h>
#include <gepnt3d.h>

#include "DrawingTest.h"
#include "TempDir.h"

class SabrinDrawingTest : public CommandLineDrawingTest {
 protected:
  void SetUp() override;

  // Adds the layer when missing and sets its states.
  void MakeLayer(const char* name, bool locked = false, bool frozen = false, bool off = false);
  // Sets the states of an existing layer; false when there is none.
  bool LayerStates(const char* name, bool& locked, bool& frozen, bool& off) const;
  bool HasLayer(const char* name) const;
  void SetLayerLocked(const char* name, bool locked);
  void SetCurrentLayer(const char* name);

  AcDbObjectId AddLine(double x, const char* layer = "0", int color = 256);
  AcDbObjectId AddText(double x, const char* layer = "0", int color = 256);
  AcDbObjectId AddDimension(double x, const char* layer = "0");
  // A block definition "SBLK" (a line by block and an attribute definition) inserted with its attribute.
  AcDbObjectId AddBlockWithAttribute(double x, const char* layer = "0", int color = 256);
  // An entity inside a block definition of its own ("SINNER"), on the layer.
  AcDbObjectId AddEntityInBlock(const char* layer);

  static int ColorOf(const AcDbObjectId& id);
  static std::string LayerOf(const AcDbObjectId& id);
  static bool Erased(const AcDbObjectId& id);
  static std::string App(const AcDbObjectId& id, const char* app) { return XDataText(id, app); }

  // What the command line showed since the last call, GBK.
  static std::string Said();
  // Writes the drawing as a picture under the build's tests folder, for looking at.
  void SavePicture(const char* name) const;

 private:
  AcDbObjectId Append(AcDbEntity* pEnt, const char* layer, int color, const char* block = nullptr);
};

// The same with COM, the code tables of a copy of the design database that Hollis is pointed at, and the settings
// of a placement at the scale product 100 (device scale 10, block scale 0.1, drawing scale 100), put back after.
class SabrinDatabaseTest : public SabrinDrawingTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs SQL on the copy of the database; ADD_FAILURE on an error.
  void Exec(const std::string& sql);
  // The code tables a placement reads.
  static void LoadPlacementTables();

  TempDir dir;
  std::string dbFile;

 private:
  bool comStarted_ = false;
};
