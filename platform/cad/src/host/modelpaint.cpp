// The drawing view: which part of model space it shows, its wireframe painting with GDI (texts in the CJK font)
// and pictures of it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "aced.h"
#include "afxwin.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbmtext.h"
#include "dbsymtb.h"
#include "pfcapture.h"
#include "pfeditorinput.h"
#include "pfhostview.h"

namespace {

struct ViewState {
  AcGePoint3d center = AcGePoint3d(0, 0, 0);
  double height = 300.0;
};

ViewState& view() {
  static ViewState state;
  return state;
}

const int kMaxBlockDepth = 16;  // a block that inserts itself ends here
const int kArcSegments = 64;

// Drawing units to pixels of the client area.
class Mapping {
 public:
  explicit Mapping(const RECT& client)
      : mWidth(client.right - client.left),
        mHeight(client.bottom - client.top),
        mScale(mHeight > 0 && view().height > 0 ? mHeight / view().height : 1.0) {}
  POINT toPixel(const AcGePoint3d& p) const {
    const double x = (p.x - view().center.x) * mScale + mWidth / 2.0;
    const double y = mHeight / 2.0 - (p.y - view().center.y) * mScale;
    return POINT{LONG(std::lround(std::clamp(x, -1e6, 1e6))), LONG(std::lround(std::clamp(y, -1e6, 1e6)))};
  }
  double scale() const { return mScale; }

 private:
  int mWidth;
  int mHeight;
  double mScale;
};

COLORREF rgbOfIndex(Adesk::UInt16 index) {
  if (index == 0 || index == 7 || index > 255) return RGB(255, 255, 255);  // white on the black model space
  const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(Adesk::UInt8(index));
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Inside a block, by-block colours and entities on layer "0" take the colour of the insert.
COLORREF entityColour(const AcDbEntity& ent, COLORREF byBlock, bool inBlock) {
  const AcCmColor color = ent.color();
  if (color.isByColor()) return RGB(color.red(), color.green(), color.blue());
  if (color.isByBlock()) return byBlock;
  if (color.isByLayer()) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, ent.layerId(), AcDb::kForRead) != Acad::eOk) return rgbOfIndex(7);
    const AcCmColor layerColor = layer->color();
    const char* name = nullptr;
    const bool layerZero = layer->getName(name) == Acad::eOk && std::string(name) == "0";
    layer->close();
    if (inBlock && layerZero) return byBlock;
    return layerColor.isByColor() ? RGB(layerColor.red(), layerColor.green(), layerColor.blue())
                                  : rgbOfIndex(layerColor.colorIndex());
  }
  return rgbOfIndex(color.colorIndex());
}

class Painter {
 public:
  Painter(HDC dc, const Mapping& map) : mDc(dc), mMap(map) {}

  void paintBlock(AcDbObjectId blockId, const AcGeMatrix3d& xform, COLORREF byBlock, int depth) {
    AcDbBlockTableRecord* block = nullptr;
    if (depth > kMaxBlockDepth || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return;
    AcDbBlockTableRecordIterator* it = nullptr;
    std::vector<AcDbObjectId> ids;
    if (block->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbObjectId id;
        if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
      }
      delete it;
    }
    block->close();
    for (const AcDbObjectId& id : ids) paintEntity(id, xform, byBlock, depth);
  }

 private:
  void paintEntity(AcDbObjectId id, const AcGeMatrix3d& xform, COLORREF byBlock, int depth) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForRead) != Acad::eOk) return;
    const COLORREF colour = entityColour(*ent, byBlock, depth > 0);
    if (auto* ref = AcDbBlockReference::cast(ent)) {
      const AcDbObjectId blockId = ref->blockTableRecord();
      const AcGeMatrix3d inner = xform * ref->blockTransform();
      const std::vector<AcDbObjectId> attributes = ref->pfAttributes();
      ent->close();
      paintBlock(blockId, inner, colour, depth + 1);
      for (const AcDbObjectId& attribute : attributes)  // they stand where the insert put them
        paintEntity(attribute, xform, colour, depth + 1);
      return;
    }
    // Inside a block, attribute definitions only give the inserts their attributes; invisible ones never show.
    const auto* definition = AcDbAttributeDefinition::cast(ent);
    const auto* attribute = AcDbAttribute::cast(ent);
    if ((definition != nullptr && (depth > 0 || definition->isInvisible())) ||
        (attribute != nullptr && attribute->isInvisible())) {
      ent->close();
      return;
    }
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = ::SelectObject(mDc, pen);
    if (auto* text = AcDbText::cast(ent))
      paintText(text->textStringConst(), text->position(), text->height(), text->rotation(), xform, colour);
    else if (auto* mtext = AcDbMText::cast(ent))
      paintMText(*mtext, xform, colour);
    else if (auto* curve = AcDbCurve::cast(ent))
      paintCurve(*curve, xform);
    else if (auto* solid = AcDbSolid::cast(ent))
      paintSolid(*solid, xform);
    else if (auto* point = AcDbPoint::cast(ent))
      paintPoint(point->position(), xform, colour);
    ::SelectObject(mDc, oldPen);
    ::DeleteObject(pen);
    ent->close();
  }

  void paintCurve(const AcDbCurve& curve, const AcGeMatrix3d& xform) {
    double start = 0.0;
    double end = 0.0;
    if (curve.getStartParam(start) != Acad::eOk || curve.getEndParam(end) != Acad::eOk || !(end >= start)) return;
    // Straight pieces between whole parameters stay straight; curved ones are sampled finely.
    const bool straight = AcDbLine::cast(&curve) != nullptr;
    const int steps = straight ? 1 : std::max(1, int(std::ceil(end - start)) * kArcSegments);
    std::vector<POINT> points;
    for (int i = 0; i <= steps; ++i) {
      AcGePoint3d p;
      if (curve.getPointAtParam(start + (end - start) * i / steps, p) == Acad::eOk)
        points.push_back(mMap.toPixel(p.transformBy(xform)));
    }
    if (points.size() >= 2) ::Polyline(mDc, points.data(), int(points.size()));
  }

  // The outline of a filled triangle or quadrilateral (corners in the order 1, 2, 4, 3).
  void paintSolid(const AcDbSolid& solid, const AcGeMatrix3d& xform) {
    std::vector<POINT> points;
    for (Adesk::UInt16 index : {0, 1, 3, 2, 0}) {
      AcGePoint3d p;
      if (solid.getPointAt(index, p) == Acad::eOk) points.push_back(mMap.toPixel(p.transformBy(xform)));
    }
    if (points.size() == 5) ::Polyline(mDc, points.data(), int(points.size()));
  }

  void paintPoint(AcGePoint3d position, const AcGeMatrix3d& xform, COLORREF colour) {
    const POINT p = mMap.toPixel(position.transformBy(xform));
    ::SetPixel(mDc, p.x, p.y, colour);
  }

  void paintText(const std::string& text, const AcGePoint3d& position, double height, double rotation,
                 const AcGeMatrix3d& xform, COLORREF colour) {
    const AcGePoint3d at = AcGePoint3d(position).transformBy(xform);
    AcGeVector3d up(-std::sin(rotation) * height, std::cos(rotation) * height, 0);
    up.transformBy(xform);
    const int pixels = int(std::lround(up.length() * mMap.scale()));
    if (pixels < 2 || text.empty()) return;
    const double angle = std::atan2(up.y, up.x) - M_PI / 2;
    HFONT font = ::CreateFontA(-pixels, 0, int(std::lround(angle * 1800 / M_PI)), 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ oldFont = ::SelectObject(mDc, font);
    ::SetTextColor(mDc, colour);
    ::SetBkMode(mDc, TRANSPARENT);
    ::SetTextAlign(mDc, TA_BASELINE | TA_LEFT);
    const POINT p = mMap.toPixel(at);
    ::TextOutA(mDc, p.x, p.y, text.c_str(), int(text.size()));
    ::SelectObject(mDc, oldFont);
    ::DeleteObject(font);
  }

  void paintMText(const AcDbMText& mtext, const AcGeMatrix3d& xform, COLORREF colour) {
    char* contents = mtext.contents();
    std::string text = contents != nullptr ? contents : "";
    delete[] contents;
    // The first line, below the insertion point, stands for the paragraph.
    const size_t cut = text.find("\\P");
    if (cut != std::string::npos) text.resize(cut);
    const AcGePoint3d baseline = mtext.location() - AcGeVector3d(0, mtext.textHeight(), 0);
    paintText(text, baseline, mtext.textHeight(), 0.0, xform, colour);
  }

  HDC mDc;
  const Mapping& mMap;
};

}  // namespace

void PfPaintModelSpace(HDC dc, const RECT& client) {
  HBRUSH background = ::CreateSolidBrush(RGB(0, 0, 0));
  ::FillRect(dc, &client, background);
  ::DeleteObject(background);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return;
  const Mapping map(client);
  Painter(dc, map).paintBlock(db->pfModelSpaceId(), AcGeMatrix3d::kIdentity, rgbOfIndex(7), 0);
}

void PfViewSet(const AcGePoint3d& center, double height) {
  if (!(height > 0.0) || !std::isfinite(height)) return;
  view().center = center;
  view().height = height;
}

AcGePoint3d PfViewCenter() { return view().center; }

double PfViewHeight() { return view().height; }

bool PfViewZoomExtents(AcDbDatabase* db) {
  AcDbBlockTableRecord* space = nullptr;
  if (db == nullptr || acdbOpenObject(space, db->pfModelSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
  AcDbExtents extents;
  const Acad::ErrorStatus es = extents.addBlockExt(space);
  space->close();
  if (es != Acad::eOk || extents.pfIsEmpty()) return false;
  const AcGePoint3d lo = extents.minPoint();
  const AcGePoint3d hi = extents.maxPoint();
  RECT client{0, 0, 4, 3};
  ::GetClientRect(acedGetAcadDwgView()->GetSafeHwnd(), &client);
  const double aspect = client.bottom > 0 ? double(client.right) / client.bottom : 4.0 / 3.0;
  const double height = std::max({hi.y - lo.y, (hi.x - lo.x) / aspect, 1e-6}) * 1.05;
  PfViewSet(AcGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0), height);
  return true;
}

bool PfViewSavePng(const char* hostPathUtf8) {
  acedUpdateDisplay();
  if (hostPathUtf8 == nullptr || !PfSaveWindowPng(acedGetAcadDwgView()->GetSafeHwnd(), hostPathUtf8)) {
    PfEditorWrite("\nThe picture cannot be written.\n");
    return false;
  }
  return true;
}
