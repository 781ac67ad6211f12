// AcEdJig's drag loop and acedDragGen over the command line: cursor samples drive sampler and update, the first
// other item ends the drag. After each update that says so, the jig's entity is drawn over the view through its
// worldDraw, until the drag ends.
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include "acedads.h"
#include "acgi.h"
#include "acutads.h"
#include "db/rbvalue.h"
#include "dbapserv.h"
#include "dbjig.h"
#include "dbsymtb.h"
#include "dbxutil.h"
#include "drawable.h"
#include "editorqueue.h"
#include "host/draggraphics.h"
#include "pfdbaccess.h"
#include "pfeditorinput.h"
#include "pfformat.h"

// The item of the current round of the drag, read by the sampler's first acquire (which shows the prompt the
// sampler has just set, once per drag) or, when the sampler acquires nothing, by the drag itself.
struct AcEdJig::Input {
  PfInputItem item;
  bool sample = false;
  bool read = false;
  bool ended = false;
  bool prompted = false;
};

namespace {

char* replaceText(char* old, const char* text) {
  delete[] old;
  return pfNewHostString(text != nullptr ? text : "");
}

}  // namespace

AcEdJig::AcEdJig() : mInput(new Input) {}

AcEdJig::~AcEdJig() {
  delete mInput;
  delete[] mKeywords;
  delete[] mPrompt;
}

AcEdJig::DragStatus AcEdJig::sampler() { return kNoChange; }

Adesk::Boolean AcEdJig::update() { return Adesk::kFalse; }

AcDbEntity* AcEdJig::entity() const { return nullptr; }

namespace {

// The drag's graphics go when the drag ends, however it ends.
class DragGraphics {
 public:
  DragGraphics() = default;
  ~DragGraphics() {
    if (mShown) PfShowDragGraphics(nullptr);
  }
  DragGraphics(const DragGraphics&) = delete;
  DragGraphics& operator=(const DragGraphics&) = delete;
  void show(AcGiDrawable* drawable) {
    PfShowDragGraphics(drawable);
    mShown = true;
  }

 private:
  bool mShown = false;
};

// The members of a dragged selection set, drawn where the drag's transform puts them (the set itself stays).
class TransformedSet : public AcGiDrawable {
 public:
  TransformedSet(const ads_name ss, const ads_matrix matrix) {
    ads_name_set(ss, mSet);
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) mXform(row, column) = matrix[row][column];
    // The callback's matrix works in the UCS; the view draws in the world.
    mXform = pfUcsToWorld() * mXform * pfUcsToWorld().inverse();
  }
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override {
    Adesk::Int32 length = 0;
    acedSSLength(mSet, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name member;
      AcDbObjectId id;
      AcDbEntity* entity = nullptr;
      if (acedSSName(mSet, i, member) != RTNORM || acdbGetObjectId(id, member) != Acad::eOk ||
          acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        continue;
      std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(entity->clone()));
      entity->close();
      if (copy != nullptr && copy->transformBy(mXform) == Acad::eOk) wd->geometry().draw(copy.get());
    }
    return Adesk::kTrue;
  }

 private:
  static AcGeMatrix3d pfUcsToWorld() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    return db != nullptr ? PfDbAccess::ucsToWorld(db) : AcGeMatrix3d::kIdentity;
  }
  ads_name mSet;
  AcGeMatrix3d mXform;
};

}  // namespace

AcEdJig::DragStatus AcEdJig::drag() {
  mUpdates = 0;
  DragGraphics graphics;
  // Each update that says so shows the entity as it is now.
  auto updateAndShow = [this, &graphics] {
    if (!update()) return;
    ++mUpdates;
    graphics.show(entity());
  };
  mInput->prompted = false;
  for (;;) {
    mInput->read = false;
    const DragStatus status = sampler();
    if (!readItem() || mInput->ended) return kCancel;
    if (mInput->sample) {
      if (status == kNormal) updateAndShow();
      continue;
    }
    switch (status) {
      case kNormal:
      case kNoChange:  // picked where the cursor already was
        updateAndShow();
        return kNormal;
      case kNull:
        if (mControls & kNullResponseAccepted) return kNull;
        break;
      case kOther:
        if (mControls & kAcceptOtherInputString) return kOther;
        PfEditorWrite("\nInvalid input.");
        break;
      default:
        return status;  // a keyword or a cancel
    }
    PfEditorWrite(dispPrompt());
  }
}

bool AcEdJig::readItem() {
  if (mInput->read) return !mInput->ended;
  mInput->read = true;
  mInput->ended = !pfEditorNext(mInput->prompted ? nullptr : dispPrompt(), mInput->item, true);
  mInput->prompted = true;
  AcGePoint3d ignored;
  mInput->sample = !mInput->ended && pfIsSample(mInput->item, ignored);
  return !mInput->ended;
}

AcEdJig::DragStatus AcEdJig::acquire(double* number, bool angle, const AcGePoint3d* base, AcGePoint3d* point,
                                     char* text) {
  if (!readItem()) return kCancel;
  const PfInputItem& item = mInput->item;
  if (item.kind == PfInputItem::Cancel) return kCancel;
  AcGePoint3d at;
  const bool isPoint = mInput->sample ? pfIsSample(item, at) : pfItemPoint(item, at);
  if (!isPoint && item.kind == PfInputItem::Text) {
    if (item.text.empty()) return kNull;
    std::string keyword;
    const int index = pfMatchKeyword(mKeywords, item.text, keyword);
    if (index >= 0 && index < 9) {
      pfKeepInputText(keyword);
      return DragStatus(kKW1 + index);
    }
    pfKeepInputText(item.text);  // other input: acedGetInput gives it as typed
    if (text != nullptr) {
      std::strncpy(text, item.text.c_str(), 132);
      text[132] = '\0';
      return kNormal;
    }
    double value = 0.0;
    if (number != nullptr && pfParseNumber(item.text, value)) {
      *number = angle ? value * M_PI / 180.0 : value;
      const bool refused = ((mControls & kNoZeroResponseAccepted) && value == 0.0) ||
                           ((mControls & kNoNegativeResponseAccepted) && value < 0.0);
      return refused ? kOther : kNormal;
    }
    return kOther;
  }
  if (!isPoint) return kOther;
  if (point != nullptr) {
    if (!(mControls & kAccept3dCoordinates)) at.z = base != nullptr ? base->z : 0.0;
    *point = at;
    return kNormal;
  }
  if (number == nullptr || base == nullptr)
    return text != nullptr ? kOther : kNoChange;  // a distance or angle needs a point to measure from
  *number = angle ? std::atan2(at.y - base->y, at.x - base->x) : std::hypot(at.x - base->x, at.y - base->y);
  if (angle && *number < 0.0) *number += 2 * M_PI;
  return kNormal;
}

AcEdJig::DragStatus AcEdJig::acquireString(char* str) {
  return str == nullptr ? kOther : acquire(nullptr, false, nullptr, nullptr, str);
}

AcEdJig::DragStatus AcEdJig::acquireAngle(double& ang) { return acquire(&ang, true, nullptr, nullptr, nullptr); }

AcEdJig::DragStatus AcEdJig::acquireAngle(double& ang, const AcGePoint3d& basePnt) {
  return acquire(&ang, true, &basePnt, nullptr, nullptr);
}

AcEdJig::DragStatus AcEdJig::acquireDist(double& dist) { return acquire(&dist, false, nullptr, nullptr, nullptr); }

AcEdJig::DragStatus AcEdJig::acquireDist(double& dist, const AcGePoint3d& basePnt) {
  return acquire(&dist, false, &basePnt, nullptr, nullptr);
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point) {
  return acquire(nullptr, false, nullptr, &point, nullptr);
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point, const AcGePoint3d& basePnt) {
  return acquire(nullptr, false, &basePnt, &point, nullptr);
}

AcDbObjectId AcEdJig::append() {
  AcDbObjectId id;
  AcDbEntity* pEntity = entity();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (pEntity == nullptr || db == nullptr || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk)
    return id;
  if (space->appendAcDbEntity(id, pEntity) != Acad::eOk) id.setNull();
  space->close();
  return id;
}

const char* AcEdJig::keywordList() { return mKeywords != nullptr ? mKeywords : ""; }

void AcEdJig::setKeywordList(const char* kwl) { mKeywords = replaceText(mKeywords, kwl); }

const char* AcEdJig::dispPrompt() { return mPrompt != nullptr ? mPrompt : ""; }

void AcEdJig::setDispPrompt(const char* prompt, ...) {
  va_list args;
  va_start(args, prompt);
  const std::string text = prompt != nullptr ? PfFormatV(prompt, args) : std::string();
  va_end(args);
  mPrompt = replaceText(mPrompt, text.c_str());
}

AcEdJig::UserInputControls AcEdJig::userInputControls() { return mControls; }

void AcEdJig::setUserInputControls(UserInputControls controls) { mControls = controls; }

AcEdJig::CursorType AcEdJig::specialCursorType() { return mCursor; }

void AcEdJig::setSpecialCursorType(CursorType type) { mCursor = type; }

int acedDragGen(const ads_name ss, const char* pmt, int, int (*scnf)(ads_point pt, ads_matrix mt), ads_point p) {
  Adesk::Int32 length = 0;
  if (scnf == nullptr || p == nullptr || acedSSLength(ss, &length) != RTNORM) return RTERROR;
  DragGraphics graphics;
  for (bool first = true;; first = false) {
    PfInputItem item;
    if (!pfEditorNext(first ? pmt : nullptr, item, true)) return RTCAN;
    AcGePoint3d world;
    const bool sample = pfIsSample(item, world);
    if (!sample && item.kind == PfInputItem::Text && item.text.empty()) return RTNONE;
    if (!sample && !pfItemPoint(item, world)) {
      PfEditorWrite("\nInvalid point.");
      continue;
    }
    const ads_point wcs = {world.x, world.y, world.z};
    ads_point ucs;
    acdbWcs2Ucs(wcs, ucs, false);
    if (sample) {
      // The callback gives the transform the dragged set is shown with; the set itself stays.
      ads_matrix shown;
      scnf(ucs, shown);
      TransformedSet drawn(ss, shown);
      graphics.show(&drawn);
      continue;
    }
    ads_point_set(ucs, p);
    return RTNORM;
  }
}
