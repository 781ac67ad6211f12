// Devices written to and read from real drawings: the code tables of a copy of the design database, symbols
// inserted from the shipped templates at the scale product, polylines for wires, and an entity's applications as
// text. The settings are put back after each test.
#pragma once

#include <string>
#include <vector>

#include <acarray.h>
#include <dbid.h>
#include <gepnt3d.h>

#include "CodeTableTestSupport.h"
#include "GloableVar.h"

class CValmoDevPub;

class DevXDataTest : public CodeTableTest {
 protected:
  // The scale product of these tests: device scale 10, block scale 0.1, drawing scale 100.
  static constexpr double kScale = 100.0;

  void SetUp() override;
  void TearDown() override;

  // Loads every code table from the current database file (after a test changed it).
  static void LoadTables();
  // The symbol of that name from the templates, inserted at the point at the scale product.
  static AcDbObjectId InsertDevice(const char* name, const AcGePoint3d& pt, double rotation = 0.0);
  static AcDbObjectId DrawPolyline(const std::vector<AcGePoint3d>& pts);
  static std::string Handle(const AcDbObjectId& id);
  // Names the device object and its entity and writes it as a new device: writeFirstData's result.
  static int WriteDevice(CValmoDevPub& dev, const AcDbObjectId& id, const char* name);
  // Every application of the entity in order, one line each: "app|code:value|...", reals "%.6f".
  static std::string AppsText(const AcDbObjectId& id);
  // One application's line as AppsText gives it; "" when the entity has none.
  static std::string AppText(const AcDbObjectId& id, const char* app);
  // Replaces the application's data on the entity by the list (released here); false when it cannot.
  static bool SetApp(const AcDbObjectId& id, const char* app, struct resbuf* items);
  // Gives the entity a note "备注" that takes all but 60 bytes of its room for extended data (16383 bytes, each item
  // counting its text and 2 more): too little for a device's or a wire's data. False when it cannot.
  static bool FillXData(const AcDbObjectId& id);
  // The rows of a query on the test's database, each split into its columns.
  std::vector<std::vector<std::string>> Rows(const std::string& sql);

 private:
  CGloableVar saved_;
};
