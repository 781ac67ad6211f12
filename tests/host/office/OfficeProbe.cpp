// A plug-in for the end-to-end test of the Office wrappers. BOMOFFICE counts the devices of model space by the name
// in their extended data ("Valmo": code, name), writes the bill of materials to a workbook through CValmoExcelApp
// and a note with the drawing's picture to a document through CValmoWordApp (Word asks where to save it).
#include <map>
#include <string>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "arxEntryPoint.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbobjptr.h"

#include "ValmoExcelApp.h"
#include "ValmoWordApp.h"

namespace {

// Excel's own enumeration values, spelled out here. The two 51s belong to different enumerations:
// one is a file format for SaveAs, the other a chart type for AddChart.
const int xlOpenXMLWorkbook = 51;
const int xlColumnClustered = 51;
const int xlCenter = -4108;
const int xlLeft = -4131;
const int xlContinuous = 1;

// The device name of a block reference: the second text of its "Valmo" data; empty for anything else.
std::string deviceName(AcDbEntity* entity) {
  // The cast gives null for an entity of another class, so lines, texts and the like end here with
  // an empty name.
  if (!AcDbBlockReference::cast(entity)) return std::string();
  resbuf* data = entity->xData("Valmo");
  std::string name;
  int texts = 0;
  // Only string items are counted; the application name that heads the chain has another type
  // code. For "Valmo", code, name the counter reaches 2 at the name, and a later string takes it
  // past 2, so it cannot replace the name.
  for (resbuf* item = data; item; item = item->rbnext)
    if (item->restype == AcDb::kDxfXdAsciiString && ++texts == 2) name = item->resval.rstring;
  // The chain belongs to the caller. It is released only after the name has been copied into the
  // std::string.
  acutRelRb(data);
  return name;
}

// The map sorts by the bytes of the name, so the printed lines and the workbook's rows come in the
// same order. If model space cannot be opened the result is empty, which reads the same as a
// drawing without devices.
std::map<std::string, int> countDevices() {
  std::map<std::string, int> counts;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  if (space.openStatus() != Acad::eOk) return counts;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) != Acad::eOk) return counts;
  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
    const std::string name = deviceName(entity);
    // Closed as soon as the name is read, so no entity stays open while the iterator moves on.
    entity->close();
    if (!name.empty()) ++counts[name];
  }
  delete it;
  return counts;
}

// Silent on success; a success code other than S_OK prints nothing either.
void report(const char* step, HRESULT hr) {
  if (FAILED(hr)) acutPrintf("\n[bom] %s failed: 0x%08lX", step, static_cast<unsigned long>(hr));
}

// The first failing call leaves its code in hr, and each later step is skipped by its SUCCEEDED
// test, so the code returned is that of the step that broke.
HRESULT writeWorkbook(const std::map<std::string, int>& counts, const char* path) {
  CValmoExcelApp excel;
  HRESULT hr = excel.NewWorkbook(FALSE);
  report("NewWorkbook", hr);
  // Row 1 holds the title and row 2 the headings, so devices start at row 3. Three devices fill
  // rows 3 to 5, and last is 2 + 3 = 5.
  const int last = 2 + static_cast<int>(counts.size());
  CString range;
  if (SUCCEEDED(hr)) hr = excel.SetSheetName(1, "设备清单");
  if (SUCCEEDED(hr)) hr = excel.SetValue("A1", "设备材料表", FALSE, xlCenter);
  if (SUCCEEDED(hr)) hr = excel.Merge("A1:B1");
  if (SUCCEEDED(hr)) hr = excel.SetValue("A2", "设备名称", TRUE, xlLeft);
  if (SUCCEEDED(hr)) hr = excel.SetValue("B2", "数量", FALSE, xlCenter);
  if (SUCCEEDED(hr)) hr = excel.SetFont("A2:B2", "宋体", 11, 0, TRUE, FALSE);
  int row = 3;
  for (const auto& device : counts) {
    CString cell, count;
    count.Format("%d", device.second);
    cell.Format("A%d", row);
    if (SUCCEEDED(hr)) hr = excel.SetValue(cell, device.first.c_str(), TRUE, xlLeft);
    // The row advances here, after both cell names have used it, and does so even when hr has
    // already failed.
    cell.Format("B%d", row++);
    if (SUCCEEDED(hr)) hr = excel.SetValue(cell, count, FALSE, xlCenter);
  }
  range.Format("B3:B%d", last);
  if (SUCCEEDED(hr)) hr = excel.SetNumberFormat(range, "0");
  range.Format("A2:B%d", last);
  if (SUCCEEDED(hr)) hr = excel.SetBorder(range, xlContinuous);
  if (SUCCEEDED(hr)) hr = excel.AddChart(range, "设备数量", xlColumnClustered, 150, 10, 320, 200, 1, 1);
  if (SUCCEEDED(hr)) hr = excel.SaveAs(path, xlOpenXMLWorkbook);
  report("the workbook", hr);
  // Close runs whatever happened before. Its own result is returned only when all the earlier
  // steps succeeded, so it cannot hide their failure.
  HRESULT closed = excel.Close();
  return FAILED(hr) ? hr : closed;
}

// Works like writeWorkbook: one hr guards the steps, then Close runs in either case. Counts of 2
// and 3 under two names give a total of 5 devices in 2 kinds.
HRESULT writeDocument(const std::map<std::string, int>& counts, const char* picture) {
  int total = 0;
  for (const auto& device : counts) total += device.second;
  CString text;
  text.Format("本图共有 %d 台设备，分 %d 类。", total, static_cast<int>(counts.size()));
  CValmoWordApp word;
  HRESULT hr = word.NewDocument(FALSE);
  if (SUCCEEDED(hr)) hr = word.SetFont("宋体", 12, TRUE, FALSE, 0);
  if (SUCCEEDED(hr)) hr = word.TypeText(text);
  if (SUCCEEDED(hr)) hr = word.TypeText("\n");
  if (SUCCEEDED(hr)) hr = word.AddPicture(picture);
  if (SUCCEEDED(hr)) hr = word.MoveSelection(CValmoWordApp::MOVE_LEFT, TRUE);
  if (SUCCEEDED(hr)) hr = word.AddComment("平面图，见设备清单");
  if (SUCCEEDED(hr)) hr = word.CloseDocument(TRUE);
  report("the document", hr);
  HRESULT closed = word.Close();
  return FAILED(hr) ? hr : closed;
}

void billOfMaterials() {
  // The 1 lets the typed path contain spaces. Cancelling the first prompt skips the second, and
  // nothing is counted or written.
  char workbook[260] = "", picture[260] = "";
  if (acedGetString(1, "\nWorkbook: ", workbook) != RTNORM || acedGetString(1, "\nPicture: ", picture) != RTNORM)
    return;
  const std::map<std::string, int> counts = countDevices();
  for (const auto& device : counts) acutPrintf("\n[bom] %s %d", device.first.c_str(), device.second);
  // The two results are independent: the document is attempted even when the workbook failed, and
  // both codes are printed below.
  const HRESULT excel = writeWorkbook(counts, workbook);
  const HRESULT word = writeDocument(counts, picture);
  acutPrintf("\n[bom] excel=0x%08lX word=0x%08lX", static_cast<unsigned long>(excel), static_cast<unsigned long>(word));
}

class COfficeProbeApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acedRegCmds->addCommand("OFFICEPROBE", "BOMOFFICE", "BOMOFFICE", ACRX_CMD_MODAL, billOfMaterials);
    return result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    // The command table holds the address of billOfMaterials, so the group must go before this
    // module's code does.
    acedRegCmds->removeGroup("OFFICEPROBE");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
};

}  // namespace

IMPLEMENT_ARX_ENTRYPOINT(COfficeProbeApp)
