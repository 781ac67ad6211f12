// The connection-point dialog: the block definitions by name, the preview with a marker at each input and output
// point, clicks that add and remove markers, and the writing of the markers back as the block's points.
#include "DlgInfoSet.h"

#include <aced.h>
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbsymtb.h>

#include <cmath>

#include "PreviewClicks.h"
#include "ValmoBlk.h"
#include "ValmoPortDef.h"
#include "ValmoXData.h"

namespace {

// A half turn leaves the circle and cross looking the same, so the rotation can carry the kind
// unseen; savePoints reads it back to sort the markers.
const double kOutputRotation = 3.14159265358979323846;  // tells an output marker from an input one

// One name serves twice: for the marker block in the drawing and for the application under which
// the points of that kind are stored.
const char* markerBlockName(bool input) {
  return input ? CValmoPortDef::kInputPointsApp : CValmoPortDef::kOutputPointsApp;
}

// The marker block of that kind, made the first time it is needed: a circle with a cross in it.
AcDbObjectId markerBlock(bool input) {
  AcDbObjectId id;
  const CString name = markerBlockName(input);
  if (CValmoBlk::GetBlockId(name, id, acdbHostApplicationServices()->workingDatabase())) return id;
  const double r = VALMO_MARKER_RADIUS, arm = VALMO_MARKER_ARM;
  AcArray<AcDbEntity*> entities;
  entities.append(new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, r));
  entities.append(new AcDbLine(AcGePoint3d(-arm, 0, 0), AcGePoint3d(arm, 0, 0)));
  entities.append(new AcDbLine(AcGePoint3d(0, -arm, 0), AcGePoint3d(0, arm, 0)));
  for (int i = 0; i < entities.length(); ++i)
    entities[i]->setColorIndex(Adesk::UInt16(input ? VALMO_INPUT_MARKER_COLOR : VALMO_OUTPUT_MARKER_COLOR));
  return CValmoBlk::makeABlock(name, entities);
}

// Only the presence of a list counts here, so the chain is released without being read.
bool hasPoints(AcDbObjectId blockId, const char* app) {
  resbuf* items = CValmoXData::GetXDataRb(blockId, app);
  acutRelRb(items);
  return items != NULL;
}

// An empty list where none is stored needs no write.
int writePoints(AcDbObjectId blockId, const AcArray<AcGePoint3d>& points, const char* app) {
  // An empty list over stored points does go through to the write, so taking away the last marker
  // of a kind also clears it in the block.
  if (points.isEmpty() && !hasPoints(blockId, app)) return 1;
  return CValmoPortDef::addDevPortByHand(blockId, points, app);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgInfoSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgInfoSet, CDialog)
ON_WM_DESTROY()
ON_CBN_SELCHANGE(IDC_INFOSET_NAME, OnSelchangeName)
ON_COMMAND(IDOK, OnIgnoredOk)
ON_BN_CLICKED(IDC_INFOSET_CONFIRM, OnConfirm)
ON_BN_CLICKED(IDC_INFOSET_EDIT, OnClickedEdit)
ON_REGISTERED_MESSAGE(BtnBlkView, OnBtnBlkView)
END_MESSAGE_MAP()

CDlgInfoSet::CDlgInfoSet(AcArray<AcDbObjectId> blockIds, CWnd* pParent)
    : CDialog(IDD_INFOSET, pParent), m_blockIds(blockIds), m_markers(0, 8), m_bModified(0) {}

// Without block ids the name list stays empty and m_curBlockId null, and savePoints then has
// nothing to write.
CDlgInfoSet::CDlgInfoSet(CWnd* pParent) : CDialog(IDD_INFOSET, pParent), m_markers(0, 8), m_bModified(0) {}

// Cancel leaves the markers in the list, so they are deleted here; after OnConfirm the list is
// already empty.
CDlgInfoSet::~CDlgInfoSet() { dropMarkers(); }

void CDlgInfoSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_INFOSET_NAME, m_cmbName);
  DDX_Control(pDX, IDC_INFOSET_ADD, m_rdoAdd);
  DDX_Control(pDX, IDC_INFOSET_DELETE, m_rdoDelete);
  DDX_Control(pDX, IDC_INFOSET_INPUT, m_rdoInput);
  DDX_Control(pDX, IDC_INFOSET_OUTPUT, m_rdoOutput);
  DDX_Control(pDX, IDC_INFOSET_EDIT, m_chkEdit);
}

BOOL CDlgInfoSet::OnInitDialog() {
  // Must come first: the base call runs DoDataExchange, which attaches the control members used
  // below.
  CDialog::OnInitDialog();
  m_preview.SubclassDlgItem(IDC_INFOSET_PREVIEW, this);
  m_chkEdit.SetCheck(BST_CHECKED);
  m_rdoAdd.SetCheck(BST_CHECKED);
  m_rdoInput.SetCheck(BST_CHECKED);
  m_preview.init();
  m_preview.SetEnableDrag(1);
  m_preview.SetEnableOrbit(1);
  m_preview.SetEnablePan(1);
  m_preview.SetEnableSel(1);
  m_preview.SetEnableTooltip(1);
  m_preview.SetEnableZoom(1);
  for (int i = 0; i < m_blockIds.length(); ++i) {
    // A record that cannot be opened has no name here and is left out.
    const CString name = CValmoBlk::GetBlkRecName(m_blockIds[i]);
    if (!name.IsEmpty()) m_cmbName.AddString(name);
  }
  if (m_cmbName.GetCount() > 0) {
    // Selecting from code sends no CBN_SELCHANGE, so the first block is loaded by hand. The box
    // sorts its names, so entry 0 need not be the first of m_blockIds, and the id is looked up by
    // name.
    m_cmbName.SetCurSel(0);
    m_cmbName.GetLBText(0, m_strShownName);
    CValmoBlk::GetBlockId(m_strShownName, m_curBlockId, acdbHostApplicationServices()->workingDatabase());
    showStoredPoints();
  }
  m_preview.SetBlockViewId(m_curBlockId, 1);
  return TRUE;
}

void CDlgInfoSet::OnDestroy() {
  CDialog::OnDestroy();
  m_preview.clearAll();
}

// Stored points pass through the same addMarker as clicked ones, so savePoints later writes old
// and new together as one full list. m_bModified stays untouched, since showing points is no
// change.
void CDlgInfoSet::showStoredPoints() {
  for (int kind = 0; kind < 2; ++kind) {
    const bool input = kind == 0;
    AcArray<AcGePoint3d> points;
    CValmoPortDef::getDevPortByHand(m_curBlockId, points, markerBlockName(input));
    for (int i = 0; i < points.length(); ++i) addMarker(points[i], input);
  }
}

void CDlgInfoSet::addMarker(AcGePoint3d pt, bool input) {
  // Markers and clicks are both brought to z = 0, so the distance in removeMarker is measured in
  // plan.
  pt.z = 0.0;
  const AcDbObjectId block = markerBlock(input);
  if (block.isNull()) return;
  AcDbBlockReference* marker = new AcDbBlockReference(pt, block);
  if (!input) marker->setRotation(kOutputRotation);
  // The marker is never added to a database, so this list is its owner and must delete it; the
  // view only draws it.
  m_markers.append(marker);
  if (m_preview.view() != NULL) m_preview.view()->add(marker, m_preview.model());
  RedrawPreview(m_preview);
}

// Removes at most one marker: the earliest added whose centre is nearer than the circle's radius,
// not the nearest one. With a marker at (1, 1), a click at (1.1, 1.1) is about 0.14 away and
// removes it, while one at (1.3, 1) is 0.3 away and does not.
void CDlgInfoSet::removeMarker(AcGePoint3d pt) {
  pt.z = 0.0;
  for (int i = 0; i < m_markers.length(); ++i) {
    AcDbBlockReference* marker = m_markers[i];
    if (marker->position().distanceTo(pt) >= VALMO_MARKER_RADIUS) continue;
    // The view must let go of the marker before it is deleted, or it would keep a pointer to freed
    // memory.
    if (m_preview.view() != NULL) m_preview.view()->erase(marker);
    m_markers.removeAt(i);
    delete marker;
    break;
  }
  RedrawPreview(m_preview);
}

void CDlgInfoSet::dropMarkers() {
  for (int i = 0; i < m_markers.length(); ++i) {
    if (m_preview.view() != NULL) m_preview.view()->erase(m_markers[i]);
    delete m_markers[i];
  }
  // Emptying the list keeps a later call, such as the destructor's, from deleting the same markers
  // again.
  m_markers.setLogicalLength(0);
}

LRESULT CDlgInfoSet::OnBtnBlkView(WPARAM, LPARAM) {
  if (m_chkEdit.GetCheck() != BST_CHECKED) return 1;
  const AcGePoint3d pt = PreviewClickedPoint(m_preview);
  if (m_rdoAdd.GetCheck() == BST_CHECKED)
    addMarker(pt, m_rdoInput.GetCheck() == BST_CHECKED);
  else
    removeMarker(pt);
  // Set by each click while editing is on, even a removing click that hits no marker.
  m_bModified = 1;
  return 1;
}

void CDlgInfoSet::OnClickedEdit() {
  const BOOL on = m_chkEdit.GetCheck() == BST_CHECKED;
  m_rdoInput.EnableWindow(on);
  m_rdoOutput.EnableWindow(on);
  m_rdoAdd.EnableWindow(on);
  m_rdoDelete.EnableWindow(on);
}

int CDlgInfoSet::savePoints(AcDbObjectId blockId) {
  if (blockId.isNull()) return 1;  // no block shown: nothing to store
  AcArray<AcGePoint3d> inputs, outputs;
  for (int i = 0; i < m_markers.length(); ++i) {
    // The exact comparison holds because addMarker leaves an input marker at its initial rotation
    // of 0 and gives an output marker half a turn.
    if (m_markers[i]->rotation() == 0.0)
      inputs.append(m_markers[i]->position());
    else
      outputs.append(m_markers[i]->position());
  }
  // The outputs are tried only once the inputs are written. After a failure the markers are still
  // in the list, so a repeated save writes both kinds again.
  if (writePoints(blockId, inputs, CValmoPortDef::kInputPointsApp) &&
      writePoints(blockId, outputs, CValmoPortDef::kOutputPointsApp))
    return 1;
  acedAlert(VALMO_INFOSET_WRITE_FAILED);
  return 0;
}

// Left to the base class, IDOK would end the dialog without writing the markers; OnConfirm has its
// own id and saves first.
void CDlgInfoSet::OnIgnoredOk() {}

void CDlgInfoSet::OnConfirm() {
  if (m_chkEdit.GetCheck() != BST_CHECKED) return;
  if (!savePoints(m_curBlockId)) return;
  // The markers leave the view before clearAll takes the preview down.
  dropMarkers();
  m_preview.clearAll();
  EndDialog(IDOK);
}

void CDlgInfoSet::OnSelchangeName() {
  const int sel = m_cmbName.GetCurSel();
  if (sel < 0) return;
  CString name;
  m_cmbName.GetLBText(sel, name);
  AcDbObjectId id;
  if (!CValmoBlk::GetBlockId(name, id, acdbHostApplicationServices()->workingDatabase())) return;
  // The question comes only after a change. Yes saves to the block still shown, No drops the
  // markers unsaved, and only a failed save stops the switch.
  if (m_bModified && MessageBox(VALMO_INFOSET_ASK_SAVE, NULL, MB_YESNO | MB_ICONQUESTION) == IDYES &&
      !savePoints(m_curBlockId)) {
    // Nothing is lost: the block whose points could not be written stays shown.
    m_cmbName.SetCurSel(m_cmbName.FindStringExact(-1, m_strShownName));
    // m_bModified is still 1 here, so the next choice of a name asks again.
    return;
  }
  m_bModified = 0;
  dropMarkers();
  m_preview.clearAll();
  m_preview.init();
  // Changed only after the save above, which needs the id of the previous block.
  m_curBlockId = id;
  m_strShownName = name;
  m_preview.SetBlockViewId(m_curBlockId, 1);
  showStoredPoints();
  m_preview.Invalidate();
}
