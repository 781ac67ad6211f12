// Objects of a plug-in's class file themselves through the DXF filers and are announced in the CLASSES section.
#include "dxf_fixture.h"

// A plug-in's object: a label, a length and a link to an entity.
class DxfCableRecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(DxfCableRecord);
  std::string label;
  double length = 0;
  AcDbObjectId cable;

  // The base class writes first, then the subclass marker that dxfInFields looks for, then the
  // fields. Failures of the single writes are not checked one by one but reported through the
  // filer's status.
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
    AcDbObject::dxfOutFields(filer);
    filer->writeString(AcDb::kDxfSubclass, "DxfCableRecord");
    filer->writeString(AcDb::kDxfText, label.c_str());
    filer->writeDouble(AcDb::kDxfReal, length);
    filer->writeObjectId(AcDb::kDxfHardPointerId, cable);
    return filer->filerStatus();
  }
  // Mirrors dxfOutFields: base data, marker, then fields, told apart by group code and so accepted
  // in any order. An error of the base class is returned as it is; a missing marker gives
  // eBadDxfSequence.
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override {
    Acad::ErrorStatus es = AcDbObject::dxfInFields(filer);
    if (es != Acad::eOk || !filer->atSubclassData("DxfCableRecord"))
      return es != Acad::eOk ? es : Acad::eBadDxfSequence;
    resbuf item;
    while (filer->readItem(&item) == Acad::eOk) {
      if (item.restype == AcDb::kDxfText)
        label = item.resval.rstring;
      else if (item.restype == AcDb::kDxfReal)
        length = item.resval.rreal;
      else if (item.restype == AcDb::kDxfHardPointerId)
        cable.setFromOldId(item.resval.rlname[0]);
      else {
        // A group that is not one of ours ends the loop and is handed back, so that whoever reads
        // next still finds it.
        filer->pushBackItem();
        break;
      }
    }
    return Acad::eOk;
  }
};

// The DXF name and the application given here, with the class name, are what the CLASS entry in
// the test below is checked for.
ACRX_DXF_DEFINE_MEMBERS(DxfCableRecord, AcDbObject, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, VALMOCABLERECORD,
                        valmo)

TEST_F(DxfTest, CustomClassesFileThemselvesWithTheirClassEntry) {
  // The class must be registered before a record is filed or read, otherwise the loader could not
  // create one from its DXF name.
  DxfCableRecord::rxInit();
  buildDrawing();
  auto* record = new DxfCableRecord;
  record->label = "主干 01";
  // Seventeen significant digits, so the exact comparison after loading fails if the file holds
  // fewer than the double needs.
  record->length = 12.345678901234567;
  record->cable = lineId;
  AcDbDictionary* root = nullptr;
  ASSERT_EQ(Acad::eOk, db->getNamedObjectsDictionary(root, AcDb::kForWrite));
  AcDbObjectId recordId;
  // From here the database owns the record, so it is closed and not deleted.
  ASSERT_EQ(Acad::eOk, root->setAt("CABLE_RECORD", record, recordId));
  record->close();
  root->close();

  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("custom.dxf").c_str()));
  const std::string text = dir.Read("custom.dxf");
  EXPECT_NE(std::string::npos, text.find("  0\nCLASS\n  1\nVALMOCABLERECORD\n  2\nDxfCableRecord\n  3\nvalmo\n"));

  // Built without a default drawing, as readDwgFile needs an empty database to fill.
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(dir.WindowsFile("custom.dxf").c_str()));
  AcDbObjectId again;
  ASSERT_EQ(Acad::eOk, loaded.getAcDbObjectId(again, false, recordId.handle()));
  DxfCableRecord* read = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(read, again, AcDb::kForRead));
  EXPECT_EQ("主干 01", read->label);
  EXPECT_EQ(12.345678901234567, read->length);
  // Object ids differ from one database to another, so the link is compared by handle, and then
  // checked to point into the loaded drawing.
  EXPECT_EQ(Adesk::UInt64(lineId.handle()), Adesk::UInt64(read->cable.handle()));
  EXPECT_EQ(&loaded, read->cable.database());
  read->close();
  if (pfHaveEzdxf()) {
    const std::string out = pfRunPython(dir,
                                        "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                        "print('errors', len(doc.audit().errors))\n",
                                        dir.HostFile("custom.dxf"));
    EXPECT_NE(std::string::npos, out.find("errors 0")) << out;
  }
}
