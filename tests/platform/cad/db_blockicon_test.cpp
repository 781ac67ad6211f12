// Block preview icons: drawn from the block's entities in their colours, kept with the record through DXF
// (group 310, which ezdxf reads back as the same bytes), absent for a block nobody drew.
#include <cstring>

#include "dxf_fixture.h"
#include "pfblockicon.h"
#include "pfdbaccess.h"

namespace {

// Checks that pfUpdateBlockIcon draws a block's preview icon and that the bytes survive a DXF
// round trip and a clone into another database. The fixture makes a block with one red diagonal or
// none, and fetches an icon by block name from whichever database is passed. Each test draws the
// icon first, closes the record, and then compares what iconOf reads from the source with what it
// reads from the copy.
class BlockIconTest : public DxfTest {
 protected:
  // A block holding a diagonal in colour 1, or nothing.
  AcDbObjectId addIconBlock(const char* name, bool withEntities) {
    if (!withEntities) return addBlock(name);
    std::vector<AcDbObjectId> lines;
    const AcDbObjectId id = addBlock(name, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 100, 0))}, &lines);
    AcDbLine* placed = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(placed, lines[0], AcDb::kForWrite));
    placed->setColorIndex(1);
    placed->close();
    return id;
  }
  AcDbBlockTableRecord::PreviewIcon iconOf(AcDbDatabase* pDb, const char* name) {
    AcDbBlockTableRecord::PreviewIcon icon;
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(Acad::eOk, pDb->getBlockTable(table, AcDb::kForRead));
    EXPECT_EQ(Acad::eOk, table->getAt(name, block, AcDb::kForRead));
    table->close();
    // Without a record the icon stays empty, and the failed expectation above has already reported
    // why.
    if (block != nullptr) {
      block->getPreviewIcon(icon);
      block->close();
    }
    return icon;
  }
};

TEST_F(BlockIconTest, IconsAreDrawnKeptAndFiledAsGroup310) {
  const AcDbObjectId drawn = addIconBlock("DEV", true);
  const AcDbObjectId empty = addIconBlock("EMPTY", false);
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, drawn, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, pfUpdateBlockIcon(block));
  block->close();
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, empty, AcDb::kForWrite));
  // A block without entities is refused and gets no icon, rather than a blank one.
  EXPECT_EQ(Acad::eInvalidInput, pfUpdateBlockIcon(block));
  EXPECT_FALSE(block->hasPreviewIcon());
  block->close();

  const AcDbBlockTableRecord::PreviewIcon icon = iconOf(db, "DEV");
  // A 40-byte header, 256 palette entries of 4 bytes, and 32 x 32 pixels of one byte each: 2088
  // bytes.
  ASSERT_EQ(40 + 1024 + 1024, icon.length());
  int red = 0;
  for (int i = 40 + 1024; i < icon.length(); ++i) red += icon[i] == 1;
  EXPECT_GE(red, 30);                 // the diagonal, in colour 1
  // Pixel rows are 32 bytes long and run from the bottom, so this is the second pixel of the
  // second row.
  EXPECT_EQ(1, icon[1064 + 32 + 1]);  // the line starts one pixel in from the bottom left corner
  // Entry 1 begins at 40 + 4, and red is its third byte, at 46.
  EXPECT_EQ(255, icon[40 + 4 + 2]);   // palette entry 1 is red (blue, green, red, 0)

  TempDir dir;
  ASSERT_EQ(Acad::eOk, db->saveAs(dir.WindowsFile("icons.dxf").c_str()));
  // Built without a default drawing, because the file supplies the contents.
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(Acad::eOk, loaded.readDwgFile(dir.WindowsFile("icons.dxf").c_str()));
  const AcDbBlockTableRecord::PreviewIcon back = iconOf(&loaded, "DEV");
  // The lengths must match before memcmp, which would otherwise read past the shorter icon.
  ASSERT_EQ(icon.length(), back.length());
  EXPECT_EQ(0, std::memcmp(icon.asArrayPtr(), back.asArrayPtr(), size_t(icon.length())));
  EXPECT_EQ(0, iconOf(&loaded, "EMPTY").length());

  // The skip comes after the checks that need no Python, so those still count where ezdxf is
  // missing.
  if (!pfHaveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
  // ezdxf's own tag reader, not ours, takes the groups of the record apart.
  const std::string out = pfRunPython(dir, R"PY(
import sys
from ezdxf.lldxf.tagger import ascii_tags_loader
with open(sys.argv[1], encoding="cp936") as f:
    tags = list(ascii_tags_loader(f))
data, inside = b"", False
for i, tag in enumerate(tags):
    if tag.code == 0:
        inside = tag.value == "BLOCK_RECORD" and any(t.code == 2 and t.value == "DEV" for t in tags[i + 1:i + 12])
    elif inside and tag.code == 310:
        data += bytes.fromhex(tag.value)
print("bytes", len(data), data[:4].hex())
import ezdxf
print("audit errors", len(ezdxf.readfile(sys.argv[1]).audit().errors))
)PY",
                                      dir.HostFile("icons.dxf"));
  // The script joins the 310 groups of the record named DEV: 2088 bytes, beginning with 40 as a
  // little-endian 32-bit number, the header's size.
  EXPECT_NE(std::string::npos, out.find("bytes 2088 28000000")) << out;
  EXPECT_NE(std::string::npos, out.find("audit errors 0")) << out;
}

TEST_F(BlockIconTest, IconsComeAlongWhenBlocksAreCloned) {
  const AcDbObjectId blockId = addIconBlock("DEV", true);
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, blockId, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, pfUpdateBlockIcon(block));
  block->close();
  const AcDbObjectId reference = add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), blockId));
  AcDbDatabase other;
  AcDbObjectIdArray ids;
  ids.append(reference);
  AcDbObjectId owner = PfDbAccess::modelSpaceId(&other);
  AcDbIdMapping mapping;
  // Only the reference is listed; its block has to come along because the reference points to it,
  // and the icon with the block.
  ASSERT_EQ(Acad::eOk, db->wblockCloneObjects(ids, owner, mapping, AcDb::kDrcIgnore));
  const AcDbBlockTableRecord::PreviewIcon original = iconOf(db, "DEV");
  const AcDbBlockTableRecord::PreviewIcon cloned = iconOf(&other, "DEV");
  ASSERT_EQ(original.length(), cloned.length());
  EXPECT_EQ(0, std::memcmp(original.asArrayPtr(), cloned.asArrayPtr(), size_t(original.length())));
}

}  // namespace
