// The point-picking jig and its marker.
#include "ValmoPointJig.h"

#include <acgi.h>

namespace {

const char kDefaultPrompt[] = "请拾取点:";
constexpr Adesk::UInt16 kMarkerColor = 7;

// The last point sampled by any jig of the process, so that a sample at the same place changes nothing.
AcGePoint3d& LastSampledPoint() {
  // It starts at the origin and outlives each jig, so a new jig whose first sample equals the
  // previous jig's last one reports no change.
  static AcGePoint3d last(0, 0, 0);
  return last;
}

}  // namespace

CValmoEPoint::CValmoEPoint() : m_vNormal(0, 0, 1), m_ptPoint(0, 0, 0) {}

CValmoEPoint::~CValmoEPoint() = default;

Adesk::Boolean CValmoEPoint::worldDraw(AcGiWorldDraw* mode) {
  mode->subEntityTraits().setColor(kMarkerColor);
  // A polyline between two equal points has no length and shows as a dot.
  const AcGePoint3d dot[2] = {m_ptPoint, m_ptPoint};
  mode->geometry().polyline(2, dot, nullptr, -1);
  return Adesk::kTrue;
}

CValmoPointJig::CValmoPointJig()
    : m_pMarker(nullptr),
      m_vNormal(AcGeVector3d::kIdentity),
      m_ptAcquired(0, 0, 0),
      m_strPrompt(kDefaultPrompt),
      m_iCursorType(kCrosshair) {}

CValmoPointJig::CValmoPointJig(const AcGeVector3d& normal, int cursorType, const CString& prompt)
    : m_pMarker(nullptr), m_vNormal(normal), m_ptAcquired(0, 0, 0), m_strPrompt(prompt), m_iCursorType(cursorType) {}

// The marker belongs to the jig because no database ever takes it over.
CValmoPointJig::~CValmoPointJig() { delete m_pMarker; }

AcEdJig::DragStatus CValmoPointJig::doIt() {
  // The marker must exist before drag, which asks entity() for it; a repeated doIt reuses it.
  if (m_pMarker == nullptr) m_pMarker = new CValmoEPoint;
  m_pMarker->m_ptPoint = m_ptAcquired;
  // The "%s" format keeps percent signs in the prompt literal.
  setDispPrompt("%s", (LPCSTR)m_strPrompt);
  return drag();
}

AcEdJig::DragStatus CValmoPointJig::sampler() {
  setUserInputControls(UserInputControls(kNullResponseAccepted | kAccept3dCoordinates));
  setSpecialCursorType(CursorType(m_iCursorType));
  const DragStatus status = acquirePoint(m_ptAcquired);
  AcGePoint3d& last = LastSampledPoint();
  if (m_ptAcquired != last) {
    last = m_ptAcquired;
    return status;
  }
  // Only a normal status becomes kNoChange, which spares a redraw; cancel and Enter must pass
  // through or the drag would not end.
  return status != kNormal ? status : kNoChange;
}

Adesk::Boolean CValmoPointJig::update() {
  if (m_pMarker != nullptr) m_pMarker->m_ptPoint = m_ptAcquired;
  return Adesk::kTrue;
}

AcDbEntity* CValmoPointJig::entity() const { return m_pMarker; }
