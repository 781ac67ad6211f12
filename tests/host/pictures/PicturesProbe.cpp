// A plug-in for the end-to-end test of the block picker and the picture holder. PICKERGEN adds 30 generated blocks
// to the drawing, PICKER opens a modeless dialog with a block picker over the drawing's blocks (a choice prints
// "[picker] BtnList <block>"), PICKERPAGE turns its page, PICTURES <folder> loads folder\photo.jpg and
// folder\icon.ico, draws them into the dialog and saves them as photo.bmp and icon.bmp, PICTURECONVERT <folder>
// converts the JPEG files of folder\in into folder\out. The dialog prints a line when the drawing's closing destroys
// it.
#include <string>

#include "Picture.h"
#include "ValmoBlk.h"
#include "ValmoBlkView.h"
#include "ValmoBtnBlkView.h"
#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acui.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "pfresource.h"
#include "rxdlinkr.h"

namespace {

const UINT kPickerDialogId = 3101;
const int kPicker = 1001;
const int kGeneratedBlocks = 30;
// Where the pictures are drawn, in the dialog's client pixels: the photo, then the icon beside it.
const RECT kPhotoRect = {300, 20, 420, 100};
const RECT kIconRect = {300, 120, 348, 168};

const PfResourceTable kResources = {{{kPickerDialogId,
                                      "图块选择",
                                      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                      0,
                                      0,
                                      0,
                                      300,
                                      170,
                                      "MS Shell Dlg",
                                      8,
                                      {{"STATIC", "", kPicker, WS_CHILD | WS_VISIBLE, 0, 4, 4, 180, 150}}}},
                                    {},
                                    {},
                                    {}};

class PickerDialog : public CAcUiDialog {
 public:
  PickerDialog() : CAcUiDialog(kPickerDialogId) {}
  CValmoBlkView m_picker;
  CPicture m_photo, m_icon;

 protected:
  BOOL OnInitDialog() override {
    CAcUiDialog::OnInitDialog();
    m_picker.SubclassDlgItem(kPicker, this);
    m_picker.SetEnableSel(1);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == BtnList) {
      acutPrintf("\n[picker] BtnList %s", (LPCSTR)CValmoBlk::GetBlkRecName(AcDbObjectId((AcDbStub*)lParam)));
      return 0;
    }
    if (message == WM_DESTROY) acutPrintf("\n[picker] the dialog is destroyed");
    if (message == WM_PAINT) {
      const LRESULT result = CAcUiDialog::WindowProc(message, wParam, lParam);
      drawPictures();
      return result;
    }
    return CAcUiDialog::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override;

 private:
  void drawPictures() {
    CClientDC dc(this);
    RECT photo = kPhotoRect, icon = kIconRect;
    m_photo.Render(&dc, &photo);
    m_icon.Render(&dc, &icon);
  }
};

PickerDialog* dialog = nullptr;

void PickerDialog::PostNcDestroy() {
  CAcUiDialog::PostNcDestroy();
  dialog = nullptr;
  delete this;
}

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// Blocks "GEN01".."GEN30": a box of its own size with a diagonal and a circle, each in a colour of its own.
void addGeneratedBlocks() {
  AcDbBlockTable* table = nullptr;
  if (drawing()->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return;
  for (int i = 1; i <= kGeneratedBlocks; ++i) {
    char name[16];
    snprintf(name, sizeof name, "GEN%02d", i);
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    AcDbObjectId id;
    table->add(id, block);
    const double s = 100.0 * (1 + i % 4);
    const AcGePoint3d a(0, 0, 0), b(s, 0, 0), c(s, s / 2, 0), d(0, s / 2, 0);
    const AcGePoint3d ends[] = {a, b, b, c, c, d, d, a, a, c};
    for (int k = 0; k + 1 < 10; k += 2) {
      auto* line = new AcDbLine(ends[k], ends[k + 1]);
      line->setColorIndex(1 + i % 6);
      block->appendAcDbEntity(line);
      line->close();
    }
    auto* circle = new AcDbCircle(AcGePoint3d(s / 2, s / 4, 0), AcGeVector3d::kZAxis, s / 6);
    circle->setColorIndex(2);
    block->appendAcDbEntity(circle);
    circle->close();
    block->close();
  }
  table->close();
  acutPrintf("\n[picker] %d blocks generated", kGeneratedBlocks);
}

void openPicker() {
  if (dialog == nullptr) {
    dialog = new PickerDialog;
    dialog->Create(kPickerDialogId);
  }
  dialog->ShowWindow(SW_SHOW);
  dialog->m_picker.init(drawing());
  acutPrintf("\n[picker] blocks %d pages %d", CValmoBlk::GetAllNamedBlk(drawing()).length(),
             dialog->m_picker.GetPageCount());
}

void turnPage() {
  if (dialog == nullptr) return;
  const int turned = dialog->m_picker.PageDown();
  acutPrintf("\n[picker] page %d turned %d", dialog->m_picker.GetCurPage(), turned);
}

// A folder typed at the prompt, without a trailing backslash.
bool askFolder(CString& folder) {
  char text[512] = "";
  if (acedGetString(1, "\nFolder: ", text) != RTNORM) return false;
  folder = text;
  folder.TrimRight('\\');
  return !folder.IsEmpty();
}

void loadPictures() {
  CString folder;
  if (dialog == nullptr || !askFolder(folder)) return;
  const BOOL photo = dialog->m_photo.Load(folder + "\\photo.jpg");
  const BOOL icon = dialog->m_icon.Load(folder + "\\icon.ico");
  acutPrintf("\n[pictures] photo %d %ldx%ld icon %d %ldx%ld", photo, dialog->m_photo.get_Width(),
             dialog->m_photo.get_Height(), icon, dialog->m_icon.get_Width(), dialog->m_icon.get_Height());
  dialog->Invalidate();
  dialog->UpdateWindow();
  acutPrintf("\n[pictures] saved %d %d", dialog->m_photo.SaveAsBitmap(folder + "\\photo.bmp"),
             dialog->m_icon.SaveAsBitmap(folder + "\\icon.bmp"));
}

void convertFolder() {
  CString folder;
  if (!askFolder(folder)) return;
  CPicture picture;
  picture.m_strImageFolder = folder + "\\in";
  picture.m_strImageExt = ".jpg";
  picture.m_strBmpPath = folder + "\\out";
  acutPrintf("\n[pictures] converted %d", picture.batConvertImageToBmp());
}

}  // namespace

PF_RESOURCES(kResources);

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      acedRegCmds->addCommand("PICTURESPROBE", "PICKERGEN", "PICKERGEN", ACRX_CMD_MODAL, addGeneratedBlocks);
      acedRegCmds->addCommand("PICTURESPROBE", "PICKER", "PICKER", ACRX_CMD_MODAL, openPicker);
      acedRegCmds->addCommand("PICTURESPROBE", "PICKERPAGE", "PICKERPAGE", ACRX_CMD_MODAL, turnPage);
      acedRegCmds->addCommand("PICTURESPROBE", "PICTURES", "PICTURES", ACRX_CMD_MODAL, loadPictures);
      acedRegCmds->addCommand("PICTURESPROBE", "PICTURECONVERT", "PICTURECONVERT", ACRX_CMD_MODAL, convertFolder);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("PICTURESPROBE");
      if (dialog != nullptr) dialog->DestroyWindow();  // deletes itself
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
