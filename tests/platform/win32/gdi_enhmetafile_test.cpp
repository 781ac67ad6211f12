// Enhanced metafiles: bytes checked when a metafile is made from them (from a resource of type "emf" too), a
// metafile played stretched over a rectangle, records that are not played passed over, and a static control
// showing one (SS_ENHMETAFILE, STM_SETIMAGE with IMAGE_ENHMETAFILE).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GdiCanvas.h"
#include "pfcapture.h"
#include "pfresource.h"
#include "windows.h"

namespace {

// Follows enhanced metafiles from bytes to pixels, using one small metafile assembled by hand.
// EmfBytes appends a header and records to a byte vector; the tests turn those bytes into a
// handle, play it on a canvas or show it in a static control, and compare chosen pixels. The fault
// cases copy the same good bytes and spoil them. A second instance, built during static
// initialisation, backs the resource that the last test looks up.
const DWORD kEmrSetMapMode = 17;  // a record this player passes over
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// A metafile of a 100 x 50 frame (one pixel a millimetre): a red rectangle without outline from (10,10) to
// (50,40), then a blue line from (60,25) to (95,25).
class EmfBytes {
 public:
  EmfBytes() {
    ENHMETAHEADER header{};
    header.iType = EMR_HEADER;
    header.nSize = sizeof header;
    header.rclBounds = RECT{0, 0, 99, 49};
    // The frame counts hundredths of a millimetre with both ends included: 0 to 9999 is 100 mm,
    // which is 100 pixels on a device of 1000 pixels to 1000 mm.
    header.rclFrame = RECT{0, 0, 9999, 4999};
    header.dSignature = ENHMETA_SIGNATURE;
    header.nVersion = 0x10000;
    // Slots 1 and 2 hold the brush and the pen; slot 0 is reserved and counts too.
    header.nHandles = 3;
    header.szlDevice = SIZE{1000, 1000};
    header.szlMillimeters = SIZE{1000, 1000};
    put(&header, sizeof header);
    record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, kRed, 0});
    record(EMR_SELECTOBJECT, {1});
    record(EMR_SELECTOBJECT, {0x80000000u | NULL_PEN});
    record(kEmrSetMapMode, {MM_TEXT});
    record(EMR_RECTANGLE, {10, 10, 50, 40});
    record(EMR_CREATEPEN, {2, PS_SOLID, 1, 0, kBlue});
    record(EMR_SELECTOBJECT, {2});
    // Four bounds fields, the point count, then one DWORD per point with x in the low word: (25 <<
    // 16) | 60 is (60,25).
    record(EMR_POLYLINE16, {0, 0, 0, 0, 2, (25u << 16) | 60u, (25u << 16) | 95u});
    record(EMR_EOF, {0, 16, 20});
    // Patched last: the totals are known only now, and a pointer taken earlier would dangle once
    // the vector grew.
    ENHMETAHEADER* h = reinterpret_cast<ENHMETAHEADER*>(bytes.data());
    h->nBytes = DWORD(bytes.size());
    h->nRecords = records;
  }

  std::vector<BYTE> bytes;

 private:
  void put(const void* data, size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  void record(DWORD type, std::vector<DWORD> fields) {
    // The type and the size take 8 bytes themselves, so four fields make a record of 24.
    const DWORD size = DWORD(8 + 4 * fields.size());
    put(&type, 4);
    put(&size, 4);
    put(fields.data(), 4 * fields.size());
    ++records;
  }
  // Starts at 1 because the header, written by put() alone, counts as a record.
  DWORD records = 1;
};

// The target is twice the frame, so coordinates double: the rectangle covers x 20 to 100 and y 20
// to 80, the line runs along y 50 from x 120 to 190.
TEST(EnhMetafile, PlaysItsShapesStretchedOverTheRectangle) {
  EmfBytes emf;
  HENHMETAFILE metafile = SetEnhMetaFileBits(UINT(emf.bytes.size()), emf.bytes.data());
  ASSERT_NE(metafile, nullptr);
  ENHMETAHEADER header{};
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
  EXPECT_EQ(header.nBytes, emf.bytes.size());
  GdiCanvas canvas(200, 100);
  const RECT target{0, 0, 200, 100};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &target));
  EXPECT_EQ(canvas.At(60, 50), kRed);  // inside the rectangle, twice as large
  EXPECT_EQ(canvas.At(18, 50), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(150, 50), kBlue);  // the line after the record passed over
  EXPECT_EQ(canvas.At(150, 40), RGB(255, 255, 255));
  EXPECT_TRUE(DeleteEnhMetaFile(metafile));
  EXPECT_FALSE(DeleteEnhMetaFile(metafile));
  EXPECT_FALSE(PlayEnhMetaFile(canvas.dc(), metafile, &target));
}

TEST(EnhMetafile, BytesThatAreNoMetafileMakeNone) {
  const EmfBytes good;
  const struct {
    const char* fault;
    size_t offset;  // a DWORD of the bytes changed, or the bytes cut
    DWORD value;
    size_t length;
  } cases[] = {
      {"shorter than its header", 0, EMR_HEADER, 40},
      {"no signature", 40, 0x12345678, 0},
      {"a record of a bad size", 92, 6, 0},
      {"more bytes named than given", 48, 100000, 0},
      {"no end record", 0, EMR_HEADER, good.bytes.size() - 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    std::vector<BYTE> bytes = good.bytes;
    // Patched before the cut, while the offset is still inside the vector. Rows that only cut
    // write EMR_HEADER over itself, which changes nothing.
    std::memcpy(&bytes[c.offset], &c.value, 4);
    if (c.length != 0) {
      bytes.resize(c.length);
      // The header must name the shortened length, or the cut would be refused for its byte count
      // and not for the lost 20-byte end record.
      if (c.length >= sizeof(ENHMETAHEADER)) {
        const DWORD cut = DWORD(c.length);
        std::memcpy(&bytes[48], &cut, 4);
      }
    }
    SetLastError(0);
    EXPECT_EQ(SetEnhMetaFileBits(UINT(bytes.size()), bytes.data()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
  }
}

const int kEmfResource = 7001;
// A function-local static is built on first use, so it is ready when kResources is initialised,
// and the pointer stored there stays valid.
const EmfBytes& resourceBytes() {
  static const EmfBytes bytes;
  return bytes;
}
const PfResourceTable kResources = {
    {}, {}, {{PfResourceId("emf"), kEmfResource, {resourceBytes().bytes.data(), resourceBytes().bytes.size()}}}, {}};
PF_RESOURCES(kResources);

TEST(EnhMetafile, AStaticShowsOneFromAResourceOfTypeEmf) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kEmfResource), "emf");
  ASSERT_NE(found, nullptr);
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  HENHMETAFILE metafile = SetEnhMetaFileBits(SizeofResource(module, found), bytes);
  ASSERT_NE(metafile, nullptr);
  HWND control = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE | SS_ENHMETAFILE, 0, 0, 100, 50, nullptr,
                                 nullptr, nullptr, nullptr);
  ASSERT_NE(control, nullptr);
  SendMessageA(control, STM_SETIMAGE, IMAGE_ENHMETAFILE, (LPARAM)metafile);
  EXPECT_EQ((HENHMETAFILE)SendMessageA(control, STM_GETIMAGE, IMAGE_ENHMETAFILE, 0), metafile);
  std::vector<COLORREF> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PfCapturePixels(control, pixels, width, height));
  // Must hold before the pixels are read, since the row-major index is computed from the width.
  ASSERT_EQ(width, 100) << "a metafile is stretched over the control, which keeps its size";
  EXPECT_EQ(pixels[size_t(25 * width + 30)], kRed);
  EXPECT_EQ(pixels[size_t(25 * width + 75)], kBlue);
  DestroyWindow(control);
  DeleteEnhMetaFile(metafile);
}

}  // namespace
