// The picture holder: loading from files, memory and resources with the messages a user sees, copies that keep the
// picture alive, drawing upright, saving small and large pictures whole, and converting a folder one file per
// picture.
#include <gtest/gtest.h>

#include <pfautomation.h>
#include <pfcapture.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "Picture.h"
#include "Shell.h"
#include "TempDir.h"

namespace {

// Reads the bytes unchanged in binary mode. A file that cannot be opened gives an empty string
// rather than a failure, so a wrong name shows up only in the checks that use the bytes.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VALMO_TEST_SOURCE_DIR) + "/platform/gdiplus/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What PIL sees in a file: "FORMAT WIDTHxHEIGHT", one line per file.
std::string SeenByPil(const std::vector<std::string>& hostPaths) {
  // The line breaks are real ones inside the shell's double quotes: Python does not accept a for
  // statement after a semicolon. The paths are appended unquoted, so they must hold no spaces or
  // shell characters.
  std::string command =
      "/usr/bin/python3 -c \"import sys; from PIL import Image\nfor p in sys.argv[1:]:\n"
      " i=Image.open(p); print('%s %dx%d' % (i.format, i.size[0], i.size[1]))\"";
  for (const auto& path : hostPaths) command += " " + path;
  return RunShell(command);
}

// Keeps the message boxes only, in the order they were shown; other automation requests do not
// count as something the user was told.
std::vector<PfRequest> MessagesShown() {
  std::vector<PfRequest> shown;
  for (const auto& request : PfAutomationRequests())
    if (request.kind == PF_ASK_MESSAGEBOX) shown.push_back(request);
  return shown;
}

class PictureHolder : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    dir.Write("quad.jpg", Fixture("quad_40x20.jpg"));
    dir.Write("icon.ico", Fixture("png_48.ico"));
    dir.Write("empty.jpg", "");
    dir.Write("text.jpg", "no picture at all");
  }
  // The CString copies the characters before the temporary string from WindowsFile is gone.
  CString File(const char* name) const { return dir.WindowsFile(name).c_str(); }

  // The colour at a point of the picture drawn over a bitmap of the given size.
  static COLORREF DrawnAt(CPicture& picture, int width, int height, int x, int y) {
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    CRect draw(0, 0, width, height);
    picture.Render(CDC::FromHandle(memory), &draw);
    ::SelectObject(memory, previous);
    // The bitmap is already selected out of the memory DC here, so it can be read and then
    // deleted.
    std::vector<COLORREF> pixels;
    int w = 0, h = 0;
    PfBitmapPixels(bitmap, pixels, w, h);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
    // The index is row by row: (5, 16) in a picture 40 wide is 16 * 40 + 5 = 645. at() throws if
    // the capture gave fewer pixels than expected.
    return pixels.at((size_t)y * w + x);
  }

  TempDir dir;
};

TEST_F(PictureHolder, WithoutAPictureItMeasuresNothingDrawsNothingAndSavesNothing) {
  CPicture picture;
  EXPECT_EQ(0, picture.get_Width());
  EXPECT_EQ(0, picture.get_Height());
  CRect draw(0, 0, 10, 10);
  // The missing DC must not matter, since there is no picture to draw.
  EXPECT_NO_THROW(picture.Render(NULL, &draw));
  EXPECT_EQ(FALSE, picture.SaveAsBitmap(File("none.bmp")));
  EXPECT_FALSE(dir.Exists("none.bmp"));
}

TEST_F(PictureHolder, LoadingAFileReportsWhatAUserWouldSee) {
  const struct {
    const char* file;
    BOOL result;
    bool heldAfter;       // the JPEG loaded before stays only when the path does not exist
    const char* message;  // "" for none
  } cases[] = {{"quad.jpg", TRUE, true, ""},
               {"missing.jpg", FALSE, true, ""},
               {"empty.jpg", FALSE, false, ""},
               {"text.jpg", FALSE, false, ""},
               {"", FALSE, false, "?"}};  // the folder itself cannot be read as a file
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    PfAutomationReset();
    CPicture picture;
    // Each case starts with a picture already held, so that the width afterwards tells whether the
    // second load kept it or dropped it.
    ASSERT_TRUE(picture.Load(File("quad.jpg")));
    EXPECT_EQ(c.result, picture.Load(File(c.file)));
    EXPECT_EQ(c.heldAfter, picture.get_Width() != 0);
    const std::vector<PfRequest> shown = MessagesShown();
    if (c.message[0] == '\0') {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(1u, shown.size());
      EXPECT_EQ("文件错误", shown[0].key);
      // Only the caption is compared; "?" in the table stands for any text that is not empty.
      EXPECT_FALSE(shown[0].text.empty());
    }
  }
}

TEST_F(PictureHolder, BytesInMemoryLoadAndAFailedLoadHoldsNothing) {
  std::string jpeg = Fixture("quad_40x20.jpg");
  CPicture picture;
  EXPECT_TRUE(picture.LoadPictureData((unsigned char*)&jpeg[0], (int)jpeg.size()));
  // Sizes are in hundredths of a millimetre, not pixels: at 96 pixels per inch, 40 * 2540 / 96 =
  // 1058 and 20 * 2540 / 96 = 529, both rounded.
  EXPECT_EQ(1058, picture.get_Width());
  EXPECT_EQ(529, picture.get_Height());
  std::string text = "no picture";
  EXPECT_FALSE(picture.LoadPictureData((unsigned char*)&text[0], (int)text.size()));
  // The JPEG loaded above is gone as well: a failed load from memory does not fall back to the
  // earlier picture.
  EXPECT_EQ(0, picture.get_Width());
  EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(PictureHolder, AMissingResourceIsReportedWithItsStep) {
  CPicture picture;
  // The module exists but has no such resource, so loading stops at the first step, and the
  // message names that step.
  EXPECT_FALSE(picture.Load(::GetModuleHandle(NULL), "NOSUCHPICTURE", "JPG"));
  const std::vector<PfRequest> shown = MessagesShown();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("文件错误", shown[0].key);
  EXPECT_EQ("FindResource() Failed\t", shown[0].text);
}

TEST_F(PictureHolder, DrawsUprightAndACopyKeepsThePictureAfterItsSourceGoes) {
  CPicture* source = new CPicture;
  ASSERT_TRUE(source->Load(File("quad.jpg")));
  CPicture copy(*source);
  CPicture assigned;
  assigned = *source;
  // Assigning to itself must not release the only reference this object holds before taking it
  // again.
  assigned = assigned;
  delete source;  // the copies hold references of their own
  for (CPicture* picture : {&copy, &assigned}) {
    // Rows 3 and 16 of 20 lie in the upper and lower halves, so a picture drawn upside down would
    // swap red and blue. The limits of 200 and 60 leave room for JPEG loss.
    const COLORREF topLeft = DrawnAt(*picture, 40, 20, 5, 3);
    EXPECT_GT(GetRValue(topLeft), 200);  // red stays at the top
    EXPECT_LT(GetBValue(topLeft), 60);
    const COLORREF bottomLeft = DrawnAt(*picture, 40, 20, 5, 16);
    EXPECT_GT(GetBValue(bottomLeft), 200);
  }
}

TEST_F(PictureHolder, SavesSmallAndLargePicturesWholeAsFilesOfTheirKind) {
  // Both are smaller than a compound file's mini-stream cutoff: their bytes are not in its last sectors.
  const struct {
    const char* source;
    const char* saved;
    // The icon is saved under a .bmp name yet is still seen as an ICO: the content follows the
    // kind of the loaded picture, not the extension.
    const char* seen;
  } cases[] = {{"quad.jpg", "quad.bmp", "BMP 40x20\n"}, {"icon.ico", "icon.bmp", "ICO 48x48\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    CPicture picture;
    ASSERT_TRUE(picture.Load(File(c.source)));
    EXPECT_TRUE(picture.SaveAsBitmap(File(c.saved)));
    EXPECT_EQ(c.seen, SeenByPil({dir.HostFile(c.saved)}));
  }
  // For the icon the saved file equals the source byte for byte.
  EXPECT_EQ(Fixture("png_48.ico"), dir.Read("icon.bmp"));
  // A large bitmap: 100 x 100 pixels are 30,054 bytes of BMP.
  dir.Write("large.bmp", Fixture("quad_100x100_96x72.bmp"));
  // 54 bytes of headers and 100 rows of 300 bytes make 30,054, above the usual cutoff of 4,096, so
  // this picture is stored in a compound file's ordinary sectors, unlike the two above.
  CPicture large;
  ASSERT_TRUE(large.Load(File("large.bmp")));
  EXPECT_TRUE(large.SaveAsBitmap(File("large-saved.bmp")));
  EXPECT_EQ("BMP 100x100\n", SeenByPil({dir.HostFile("large-saved.bmp")}));
}

TEST_F(PictureHolder, ConvertsAFolderIntoOneFileNamedAfterEachPicture) {
  TempDir folder;
  for (const char* name : {"a.jpg", "b.JPG", "c.jpg"})
    folder.Write(std::string("in/") + name, Fixture("quad_40x20.jpg"));
  // A picture of another kind in the same folder shows that the extension selects the files.
  folder.Write("in/d.gif", Fixture("quad_40x20.gif"));
  folder.MakeFolder("out");
  const struct {
    const char* ext;
    const char* bmpPath;  // relative to the folder; "" for beside each picture
    // The cases also vary the extension: with or without the dot, and in either letter case, since
    // ".jpg" and "JPG" both take a.jpg and b.JPG. A path that ends in a file name gives only its
    // folder.
    std::vector<std::string> made;
  } cases[] = {{".jpg", "out", {"out/a.bmp", "out/b.bmp", "out/c.bmp"}},
               {"gif", "out\\ignored-name.bmp", {"out/d.bmp"}},
               {"JPG", "", {"in/a.bmp", "in/b.bmp", "in/c.bmp"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    CPicture picture;
    picture.m_strImageFolder = folder.WindowsFile("in").c_str();
    picture.m_strImageExt = c.ext;
    // The temporary string lives to the end of the statement, long enough for the CString to copy
    // it.
    picture.m_strBmpPath = c.bmpPath[0] ? folder.WindowsFile(c.bmpPath).c_str() : "";
    EXPECT_TRUE(picture.batConvertImageToBmp());
    std::vector<std::string> paths;
    std::string expected;
    for (const auto& made : c.made) {
      paths.push_back(folder.HostFile(made));
      expected += "BMP 40x20\n";
    }
    // One line per expected file, so a missing or unreadable file makes the texts differ.
    EXPECT_EQ(expected, SeenByPil(paths));
  }
  EXPECT_FALSE(folder.Exists("out/ignored-name.bmp"));
}

TEST_F(PictureHolder, AConversionWithAFailedPictureSavesTheOthersAndReportsFailure) {
  TempDir folder;
  folder.Write("a.jpg", Fixture("quad_40x20.jpg"));
  folder.Write("broken.jpg", "not a picture");
  CPicture picture;
  picture.m_strImageFolder = folder.WindowsPath().c_str();
  picture.m_strImageExt = "jpg";
  // One bad picture makes the whole result FALSE, but does not stop a.bmp from being written.
  EXPECT_FALSE(picture.batConvertImageToBmp());
  EXPECT_TRUE(folder.Exists("a.bmp"));
  EXPECT_FALSE(folder.Exists("broken.bmp"));

  // No folder is set here, which is a failure and not an empty success.
  CPicture nowhere;
  nowhere.m_strImageExt = "jpg";
  EXPECT_FALSE(nowhere.batConvertImageToBmp());
}

}  // namespace
