// What the tests of the device property, attribute editing and edit-wire dialogs share: the code tables of the
// design database copy, devices placed from the shipped templates and wires written as the core writes them, and
// a device's label style records read back.
#pragma once

#include <string>
#include <vector>

#include <dbid.h>
#include <gepnt3d.h>

#include "FontMod.h"
#include "GloableVar.h"
#include "WireDialogTestSupport.h"

class DevPropDialogTest : public WireDialogTest {
 protected:
  static const char* const kSwitch;    // a catalogue device with common attributes
  static const char* const kWireType;  // a wire type of the catalogue

  void SetUp() override;
  void TearDown() override;

  // The symbol inserted from the templates and written as a new device; null when either fails.
  static AcDbObjectId PlaceDevice(const char* name, const AcGePoint3d& pt);
  // A polyline through the points written as a wire of kWireType; null when it fails.
  static AcDbObjectId PlaceWire(const std::vector<AcGePoint3d>& pts);
  // The record of "DevProp-" + name; false when it does not read whole.
  static bool Style(const AcDbObjectId& id, const char* name, struFontMod& style);
  // The value stored for the property ("<none>" without a readable record).
  static std::string Value(const AcDbObjectId& id, const char* name);
  // The names of the entity's applications that begin with the prefix.
  static std::vector<std::string> Apps(const AcDbObjectId& id, const char* prefix);
  // Model space's texts (single-line "TEXT:", multi-line "MTEXT:" and the text), in drawing order.
  static std::vector<std::string> Texts();
  static std::string Handle(const AcDbObjectId& id);

 private:
  CGloableVar saved_;
};
