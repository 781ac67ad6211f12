// CValmoWordApp against the platform's Word: a document typed, formatted, illustrated and commented, saved where
// Word's Save As dialog is answered, and read by python-docx; editing and moving the selection; the proofing
// checks; the calls as they travel; failures reported by the operation that met them; nothing left alive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pfautomation.h>
#include <pfoffice.h>

#include <functional>

#include "OfficeTestSupport.h"
#include "Shell.h"
#include "TempDir.h"
#include "ValmoWordApp.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Every test gets its own fixture object and so its own temporary directory. The automation state
// is shared by the process, so it is reset on both sides of a test to keep queued answers and
// logged requests from reaching the next one.
class ValmoWordAppTest : public ::testing::Test {
 protected:
  void SetUp() override { PfAutomationReset(); }
  void TearDown() override { PfAutomationReset(); }

  // A 40 x 30 PNG written by python (an independent writer).
  std::string WritePicture(const char* name) {
    // The header gives 40 by 30 pixels, 8 bits per channel, RGB. Each row is a zero filter byte
    // followed by three bytes per pixel, and each chunk's checksum covers its type and data.
    dir_.Write("png.py",
               "import zlib,struct,sys\n"
               "w,h=40,30\n"
               "raw=b''.join(b'\\x00'+b'\\xff\\x00\\x00'*w for _ in range(h))\n"
               "def chunk(t,d):return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)\n"
               "png=b'\\x89PNG\\r\\n\\x1a\\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',w,h,8,2,0,0,0))"
               "+chunk(b'IDAT',zlib.compress(raw))+chunk(b'IEND',b'')\n"
               "open(sys.argv[1],'wb').write(png)\n");
    // Python is given the host path, while the caller gets the Windows path of the same file,
    // which is the form the Word wrapper takes.
    RunShell("/usr/bin/python3 " + dir_.HostFile("png.py") + " " + dir_.HostFile(name));
    return dir_.WindowsFile(name);
  }

  // Where Word's Save As dialog puts the new document.
  void AnswerSaveAs(const std::string& windowsPath) { PfAutomationPush(PF_ASK_SAVEFILE, "", windowsPath); }

  TempDir dir_;
};

TEST_F(ValmoWordAppTest, DocumentWrittenThroughWordIsWhatAWordReaderSees) {
  const std::string picture = WritePicture("plan.png");
  AnswerSaveAs(dir_.WindowsFile("说明.docx"));
  {
    // The block ends the wrapper's life before the live objects are counted.
    CValmoWordApp word;
    ASSERT_EQ(S_OK, word.NewDocument(FALSE));
    ASSERT_EQ(S_OK, word.SetFont("Arial", 14, TRUE, FALSE, 0));
    ASSERT_EQ(S_OK, word.TypeText("Cabling plan"));
    ASSERT_EQ(S_OK, word.SetFont("宋体", 10, FALSE, TRUE, 0xFF0000));
    ASSERT_EQ(S_OK, word.TypeText("\n设备清单见附表。"));
    ASSERT_EQ(S_OK, word.TypeText("\n"));
    ASSERT_EQ(S_OK, word.AddPicture(picture.c_str()));
    // The picture counts as one character, so extending the selection one step left selects
    // exactly it. The comment then anchors to the picture, as the last expectation checks.
    ASSERT_EQ(S_OK, word.MoveSelection(CValmoWordApp::MOVE_LEFT, TRUE));
    ASSERT_EQ(S_OK, word.AddComment("请核对图纸"));
    // TRUE saves the changes. The document has no path yet, so this is the call that uses up the
    // queued answer.
    ASSERT_EQ(S_OK, word.CloseDocument(TRUE));
    EXPECT_EQ(S_OK, word.Close());
  }
  EXPECT_EQ(0, PfOfficeLiveObjects());
  // Nothing left in the queue shows that the dialog was really asked, not that the file landed
  // there by some default.
  EXPECT_EQ(0u, PfAutomationPendingCount()) << "Word asked where to save the new document";

  // The host side takes the file name as UTF-8, hence the u8 prefix, while the Windows-side calls
  // above take the plain literal.
  const std::string read = ReadOfficeFile("docx", dir_.HostFile(u8"说明.docx"));
  EXPECT_THAT(read, HasSubstr("p0=Cabling plan\n"));
  EXPECT_THAT(read, HasSubstr("p0.run=Cabling plan|Arial|14.0|bold=True|italic=False\n"));
  EXPECT_THAT(read, HasSubstr(u8"p1=设备清单见附表。\n"));
  EXPECT_THAT(read, HasSubstr(u8"p1.run=设备清单见附表。|宋体|10.0|bold=False|italic=True\n"));
  EXPECT_THAT(read, HasSubstr("picture=40x30\n"));
  // Only the presence of an author attribute is checked, not the name in it.
  EXPECT_THAT(read, HasSubstr(u8"w:author="));
  EXPECT_THAT(read, HasSubstr(u8"请核对图纸</w:t>"));
  EXPECT_THAT(read, HasSubstr("comment0.anchor=[picture]\n"));
}

TEST_F(ValmoWordAppTest, EditingFollowsTheSelection) {
  AnswerSaveAs(dir_.WindowsFile("edit.docx"));
  CValmoWordApp word;
  ASSERT_EQ(S_OK, word.NewDocument(FALSE));
  // Typing leaves the insertion point after h, at offset 4 of the second line.
  ASSERT_EQ(S_OK, word.TypeText("abcd\nefgh"));
  // From the end of "efgh": up one line keeps the offset, left twice, backspace, delete forward.
  ASSERT_EQ(S_OK, word.MoveSelection(CValmoWordApp::MOVE_UP, FALSE));
  // One step left from the end of abcd puts the insertion point between c and d. The backspace
  // then removes c and the forward delete removes d, leaving ab with the insertion point at offset
  // 2.
  ASSERT_EQ(S_OK, word.MoveSelection(CValmoWordApp::MOVE_LEFT, FALSE));
  ASSERT_EQ(S_OK, word.DeleteChar(TRUE));
  ASSERT_EQ(S_OK, word.DeleteChar(FALSE));
  // Offset 2 of efgh lies between f and g. Extending right selects g, and typing replaces the
  // selection, which gives efXh.
  ASSERT_EQ(S_OK, word.MoveSelection(CValmoWordApp::MOVE_DOWN, FALSE));
  ASSERT_EQ(S_OK, word.MoveSelection(CValmoWordApp::MOVE_RIGHT, TRUE));
  ASSERT_EQ(S_OK, word.TypeText("X"));
  // 7 is none of the directions. The call still succeeds, and the saved text shows that it had no
  // effect.
  ASSERT_EQ(S_OK, word.MoveSelection(7, FALSE)) << "another direction moves nothing";
  ASSERT_EQ(S_OK, word.CloseDocuments(TRUE));
  word.Close();
  const std::string read = ReadOfficeFile("docx", dir_.HostFile("edit.docx"));
  EXPECT_THAT(read, HasSubstr("p0=ab\n"));
  EXPECT_THAT(read, HasSubstr("p1=efXh\n"));
}

TEST_F(ValmoWordAppTest, OpeningADocumentStartsWordAndKeepsWhatItHolds) {
  const std::string path = dir_.WindowsFile("kept.docx");
  AnswerSaveAs(path);
  {
    CValmoWordApp word;
    ASSERT_EQ(S_OK, word.NewDocument(FALSE));
    ASSERT_EQ(S_OK, word.SetFont("Arial", 11, TRUE, FALSE, 0));
    ASSERT_EQ(S_OK, word.TypeText("first"));
    ASSERT_EQ(S_OK, word.AddPicture(WritePicture("p.png").c_str()));
    ASSERT_EQ(S_OK, word.CloseDocument(TRUE));
    word.Close();
  }
  // A second wrapper that never called NewDocument, so OpenDocument has to start Word itself.
  CValmoWordApp word;
  ASSERT_EQ(S_OK, word.OpenDocument(path.c_str(), FALSE));
  // After opening, the insertion point is at the start of the document, so the text goes before
  // "first", which must stay a run of its own with its font and bold.
  ASSERT_EQ(S_OK, word.TypeText("new "));
  // No Save As answer is queued this time, so the save can succeed only by using the path the
  // document was opened from.
  ASSERT_EQ(S_OK, word.CloseDocument(TRUE)) << "an opened document saves where it came from";
  word.Close();
  const std::string read = ReadOfficeFile("docx", dir_.HostFile("kept.docx"));
  EXPECT_THAT(read, HasSubstr("p0=new first\n"));
  EXPECT_THAT(read, HasSubstr("p0.run=first|Arial|11.0|bold=True|italic=False\n"));
  EXPECT_THAT(read, HasSubstr("picture=40x30\n"));
}

// A document another program wrote (python-docx: runs in several fonts, a title, a page header) opens with its
// paragraphs and fonts, and saves where it came from with all it held. One that also holds what this Word keeps no
// model of (a table, a heading style, a page break) is not saved over: the close fails and the file stays as it was.
TEST_F(ValmoWordAppTest, DocumentOfAnotherProgramOpensWithItsParagraphsAndFonts) {
  struct Case {
    const char* unkept;  // python-docx's code adding it; empty for none
    const char* shows;   // what a reader then finds in the file
  };
  const Case cases[] = {
      {"", ""},
      {u8"table=document.add_table(rows=1,cols=2)\n"
       u8"table.cell(0,0).text='交换机'\n"
       u8"table.cell(0,1).text='4'",
       u8"table0=交换机|4\n"},
      {u8"document.add_heading('标题',level=1)", u8"p2=标题\n"},
      {"document.add_paragraph().add_run().add_break(docx.enum.text.WD_BREAK.PAGE)", "p2=\n"},
  };
  for (const Case& c : cases) {
    // The extra code runs after both paragraphs are added, so whatever it appends comes behind
    // them and p0 and p1 mean the same in every case. The file is written anew under one name for
    // each case.
    dir_.Write("make.py", std::string(u8"import docx,sys\n"
                                      u8"from docx.shared import Pt\n"
                                      u8"document=docx.Document()\n"
                                      u8"document.core_properties.title='布线说明'\n"
                                      u8"document.sections[0].header.paragraphs[0].text='页眉 header'\n"
                                      u8"paragraph=document.add_paragraph()\n"
                                      u8"run=paragraph.add_run('综合布线')\n"
                                      u8"run.bold=True\n"
                                      u8"run.font.size=Pt(16)\n"
                                      u8"run.font.name='Arial'\n"
                                      u8"paragraph.add_run(' design')\n"
                                      u8"document.add_paragraph('second line')\n") +
                              c.unkept + "\ndocument.save(sys.argv[1])\n");
    // Starts at a failure value, so a status that was never filled in cannot pass for success.
    int status = -1;
    const std::string made =
        RunShell("/usr/bin/python3 " + dir_.HostFile("make.py") + " " + dir_.HostFile("other.docx"), &status);
    ASSERT_EQ(0, status) << made;
    const bool keepsAll = !*c.unkept;
    // The bytes before Word opens the file, compared at the end to prove that a refused save did
    // not rewrite it even with equal content.
    const std::string before = dir_.Read("other.docx");
    CValmoWordApp word;
    ASSERT_EQ(S_OK, word.OpenDocument(dir_.WindowsFile("other.docx").c_str(), FALSE));
    // Changes the document so that there is something to save; the mark goes in front of the first
    // paragraph and shows later whether the save happened.
    ASSERT_EQ(S_OK, word.TypeText(">"));
    const HRESULT closed = word.CloseDocument(TRUE);
    if (keepsAll) {
      EXPECT_EQ(S_OK, closed);
    } else {
      EXPECT_TRUE(FAILED(closed)) << c.unkept;
      // The failed save leaves the document open, so it can still be closed by giving up the
      // changes.
      EXPECT_EQ(S_OK, word.CloseDocument(FALSE));
    }
    word.Close();
    const std::string read = ReadOfficeFile("docx", dir_.HostFile("other.docx"));
    EXPECT_THAT(read, HasSubstr(keepsAll ? u8"p0=>综合布线 design\n" : u8"p0=综合布线 design\n")) << c.unkept;
    // The run keeps its own text and font in both outcomes, so the typed mark must not be merged
    // into it.
    EXPECT_THAT(read, HasSubstr(u8"p0.run=综合布线|Arial|16.0|bold=True|italic=False\n")) << c.unkept;
    EXPECT_THAT(read, HasSubstr("p1=second line\n")) << c.unkept;
    EXPECT_THAT(read, HasSubstr(u8"section0.header=页眉 header\n")) << c.unkept;
    EXPECT_THAT(read, HasSubstr(u8"title=布线说明\n")) << c.unkept;
    EXPECT_THAT(read, HasSubstr(c.shows)) << c.unkept;
    if (!keepsAll) {
      EXPECT_TRUE(before == dir_.Read("other.docx")) << c.unkept << ": the file is not touched";
    }
  }
}

// Text a document cannot hold (control characters) is refused where it is given; what was accepted is saved as a
// document the readers open.
TEST_F(ValmoWordAppTest, TextADocumentCannotHoldIsRefused) {
  AnswerSaveAs(dir_.WindowsFile("ctl.docx"));
  CValmoWordApp word;
  ASSERT_EQ(S_OK, word.NewDocument(FALSE));
  // A refused text must leave nothing behind, not even its valid characters: the saved paragraph
  // holds neither x nor bell.
  EXPECT_TRUE(FAILED(word.TypeText("x\x01y")));
  EXPECT_TRUE(FAILED(word.TypeText("bell\x07")));
  // Tab and vertical tab are control characters a document can hold. The vertical tab becomes a
  // line break inside the paragraph, so the reader shows ok, a tab, go, a newline and next, all
  // within p0.
  ASSERT_EQ(S_OK, word.TypeText("ok\tgo\vnext"));
  // Selects the last letter to give the comment an anchor, so the text is the only reason left for
  // refusing it.
  ASSERT_EQ(S_OK, word.MoveSelection(CValmoWordApp::MOVE_LEFT, TRUE));
  EXPECT_TRUE(FAILED(word.AddComment("esc\x1b")));
  ASSERT_EQ(S_OK, word.CloseDocument(TRUE));
  word.Close();
  const std::string read = ReadOfficeFile("docx", dir_.HostFile("ctl.docx"));
  EXPECT_THAT(read, HasSubstr("p0=ok\tgo\nnext\n"));
  // The refused comment must not leave an empty comments part in the file.
  EXPECT_THAT(read, Not(HasSubstr("comments.xml=")));
}

TEST_F(ValmoWordAppTest, ProofingAnswersWhetherTheTextIsCorrect) {
  CValmoWordApp word;
  ASSERT_EQ(S_OK, word.NewDocument(FALSE));
  struct Case {
    const char* text;
    char spelling, grammar;
  };
  // The columns are the expected spelling and grammar answers. A misspelt word fails both checks,
  // while a doubled word fails grammar only. Words with digits, Chinese text and an empty string
  // count as correct.
  const Case cases[] = {
      {"The cable runs along the wall.", 1, 1},
      {"The cabel runs along the wall.", 0, 0},
      {"The the cable runs.", 1, 0},
      {"RJ45 sockets in room 101, 交换机 cabinet.", 1, 1},
      {"", 1, 1},
  };
  for (const Case& c : cases) {
    // 7 is neither answer, so a check that returns S_OK without writing its result is noticed.
    char spelling = 7, grammar = 7;
    EXPECT_EQ(S_OK, word.CheckSpelling(c.text, &spelling)) << c.text;
    EXPECT_EQ(c.spelling, spelling) << c.text;
    EXPECT_EQ(S_OK, word.CheckGrammar(c.text, &grammar)) << c.text;
    EXPECT_EQ(c.grammar, grammar) << c.text;
  }
  // Word is running here, so the error comes from the null result pointer and not from a missing
  // application.
  EXPECT_EQ(E_POINTER, word.CheckSpelling("text", nullptr));
  ASSERT_EQ(S_OK, word.CloseDocuments(FALSE));
  word.Close();
}

TEST_F(ValmoWordAppTest, CallsReachWordWithWindowsParameterOrderAndTypes) {
  // Created before Word is started, so that the calls are recorded from the first one. Each entry
  // reads as member name, kind of call, then the arguments with their variant types in order.
  OfficeCallRecorder recorder("Word.Application");
  {
    CValmoWordApp word;
    ASSERT_EQ(S_OK, word.NewDocument(TRUE));
    ASSERT_EQ(S_OK, word.SetFont("Arial", 12, TRUE, FALSE, 255));
    ASSERT_EQ(S_OK, word.AddPicture(WritePicture("r.png").c_str()));
    ASSERT_EQ(S_OK, word.MoveSelection(CValmoWordApp::MOVE_LEFT, TRUE));
    ASSERT_EQ(S_OK, word.MoveSelection(CValmoWordApp::MOVE_DOWN, FALSE));
    ASSERT_EQ(S_OK, word.DeleteChar(FALSE));
    ASSERT_EQ(S_OK, word.AddComment("c"));
    ASSERT_EQ(S_OK, word.CloseDocument(FALSE));
    word.Close();
  }
  // A COM true is -1, not the 1 that TRUE has in C++, so the wrapper has to convert its flags.
  EXPECT_THAT(recorder.CallsOf("Visible"), ElementsAre("Visible put(BOOL:-1)"));
  EXPECT_THAT(recorder.CallsOf("Bold"), ElementsAre("Bold put(BOOL:-1)"));
  // The two flags after the file name are link to file, which is off, and save with document,
  // which is on: the picture is embedded.
  EXPECT_THAT(recorder.CallsOf("AddPicture"),
              ElementsAre("AddPicture method(BSTR:" + dir_.WindowsFile("r.png") + ",BOOL:0,BOOL:-1)"));
  // The arguments are unit, count and extend. Moving left goes by characters, unit 1, and moving
  // down by lines, unit 5; the last argument is the caller's extend flag, 1 here and 0 for the
  // move down.
  EXPECT_THAT(recorder.CallsOf("MoveLeft"), ElementsAre("MoveLeft method(I4:1,I4:1,I4:1)"));
  EXPECT_THAT(recorder.CallsOf("MoveDown"), ElementsAre("MoveDown method(I4:5,I4:1,I4:0)"));
  EXPECT_THAT(recorder.CallsOf("Delete"), ElementsAre("Delete method(I4:1,I4:1)"));
  // Two different collections receive an Add: the documents without arguments, then the comments
  // with the selected range and the text.
  EXPECT_THAT(recorder.CallsOf("Add"), ElementsAre("Add method()", "Add method(DISPATCH,BSTR:c)"));
  // A single entry, though the wrapper's own Close was called as well: only closing the document
  // sends this call, with the save flag false.
  EXPECT_THAT(recorder.CallsOf("Close"), ElementsAre("Close method(BOOL:0)"));
}

TEST_F(ValmoWordAppTest, AnOperationReportsItsOwnFailure) {
  CValmoWordApp word;
  char result = 7;
  // None of these operations starts Word on its own, so on a wrapper that has opened nothing each
  // must return E_FAIL. The list runs before NewDocument for that reason.
  const std::function<HRESULT()> withoutWord[] = {
      [&] { return word.TypeText("x"); },
      [&] { return word.DeleteChar(TRUE); },
      [&] { return word.SetFont("Arial", 9, FALSE, FALSE, 0); },
      [&] { return word.AddPicture("Z:\\x.png"); },
      [&] { return word.AddComment("x"); },
      [&] { return word.CheckSpelling("x", &result); },
      [&] { return word.Quit(); },
      [&] { return word.CloseDocument(FALSE); },
  };
  for (const auto& operation : withoutWord) EXPECT_EQ(E_FAIL, operation());

  ASSERT_EQ(S_OK, word.NewDocument(FALSE));
  struct Case {
    const char* what;
    std::function<HRESULT()> operation;
  };
  // Each operation runs against a live Word and fails for its own reason. The font case sets
  // several properties in turn, so the later successes must not hide the refused size.
  const Case cases[] = {
      {"a picture that does not exist", [&] { return word.AddPicture(dir_.WindowsFile("missing.png").c_str()); }},
      {"a picture that is no picture",
       [&] {
         // The file exists, so the failure comes from its content and not from the path.
         dir_.Write("text.png", "not a picture");
         return word.AddPicture(dir_.WindowsFile("text.png").c_str());
       }},
      {"a font size Word refuses, though Bold and Italic come after it",
       [&] { return word.SetFont("Arial", 0, TRUE, TRUE, 0); }},
      {"a new document closed with its changes when nobody says where to save it",
       [&] {
         // The typed text gives the document a change to save. No answer has been queued in this
         // test, so the save finds no path.
         word.TypeText("unsaved");
         return word.CloseDocument(TRUE);
       }},
  };
  for (const Case& c : cases) {
    // Leaves S_OK as the last result, so a failure found there afterwards must come from the
    // operation under test and not from the case before.
    ASSERT_EQ(S_OK, word.SetVisible(FALSE)) << "a success comes first";
    HRESULT hr = c.operation();
    EXPECT_TRUE(FAILED(hr)) << c.what;
    EXPECT_EQ(hr, word.GetLastResult()) << c.what;
  }
  // The failed save left the document open with its text, so it is closed without saving.
  EXPECT_EQ(S_OK, word.CloseDocuments(FALSE));
  EXPECT_EQ(S_OK, word.Close());
  EXPECT_EQ(0, PfOfficeLiveObjects());
}

TEST_F(ValmoWordAppTest, NothingIsLeftAliveAndComIsBalanced) {
  {
    CValmoWordApp word;
    // Two documents are opened so that CloseDocuments has to close more than the active one.
    ASSERT_EQ(S_OK, word.NewDocument(FALSE));
    ASSERT_EQ(S_OK, word.NewDocument(FALSE));
    ASSERT_EQ(S_OK, word.TypeText("x"));
    ASSERT_EQ(S_OK, word.CloseDocuments(FALSE));
    ASSERT_EQ(S_OK, word.Close());
  }
  {
    // Neither the document nor Word is closed here; the destructor alone has to release
    // everything.
    CValmoWordApp dropped;
    ASSERT_EQ(S_OK, dropped.NewDocument(FALSE));
  }
  EXPECT_EQ(0, PfOfficeLiveObjects());
  // S_OK comes back only when COM is not initialised on this thread. One initialisation left over
  // would give S_FALSE, or a changed-mode error if it had chosen another apartment.
  EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED)) << "every wrapper balanced its initialisation";
  // Undoes the probe's own initialisation, so the thread is left as it was found.
  CoUninitialize();
}

}  // namespace
