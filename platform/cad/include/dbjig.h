// AcEdJig: a drag loop. The host asks the jig to sample the cursor (sampler, with the acquire functions), to
// update its entity and to show it, until the user picks, types or cancels. In a scripted run the cursor's
// moves are the samples of the command line ("~x,y", PfEditorPushSample) and the drag ends at the next item.
#pragma once

#include "acadstrc.h"
#include "adesk.h"
#include "gepnt3d.h"

class AcDbEntity;
class AcDbObjectId;

class PF_API AcEdJig {
 public:
  enum DragStatus {
    kModeless = -17,
    kNoChange = -6,
    kCancel = -4,
    kOther = -3,
    kNull = -1,
    kNormal = 0,
    kKW1 = 1,
    kKW2,
    kKW3,
    kKW4,
    kKW5,
    kKW6,
    kKW7,
    kKW8,
    kKW9
  };
  enum UserInputControls {
    kGovernedByOrthoMode = 0x0001,
    kNullResponseAccepted = 0x0002,
    kDontEchoCancelForCtrlC = 0x0004,
    kDontUpdateLastPoint = 0x0008,
    kNoDwgLimitsChecking = 0x0010,
    kNoZeroResponseAccepted = 0x0020,
    kNoNegativeResponseAccepted = 0x0040,
    kAccept3dCoordinates = 0x0080,
    kAcceptMouseUpAsPoint = 0x0100,
    kAnyBlankTerminatesInput = 0x0200,
    kInitialBlankTerminatesInput = 0x0400,
    kAcceptOtherInputString = 0x0800,
    kGovernedByUCSDetect = 0x1000,
    kNoOrthoMode = 0x2000
  };
  enum CursorType {
    kNoSpecialCursor = -1,
    kCrosshair = 0,
    kRectCursor,
    kRubberBand,
    kNotRotated,
    kTargetBox,
    kRotatedCrosshair,
    kCrosshairNoRotate,
    kInvisible,
    kEntitySelect,
    kParallelogram,
    kEntitySelectNoPersp,
    kPkfirstOrGrips,
    kCrosshairDashed
  };

  AcEdJig();
  virtual ~AcEdJig();

  // Runs the loop, the prompt (as the sampler sets it) shown at the first acquire: kNormal when a point (or value) was
  // taken, kKWn for the n-th keyword, kNull for Enter when accepted, kOther for other text when accepted, kCancel on
  // Esc or at the end of input.
  DragStatus drag();
  virtual DragStatus sampler();
  virtual Adesk::Boolean update();
  virtual AcDbEntity* entity() const;
  // Appends entity() to the current space of the working database; the id, null on failure.
  AcDbObjectId append();

  const char* keywordList();
  void setKeywordList(const char* kwl);
  const char* dispPrompt();
  void setDispPrompt(const char* prompt, ...);

  // Points in world coordinates; with a base point, a typed distance or angle is taken from it.
  DragStatus acquireString(char* str);
  DragStatus acquireAngle(double& ang);
  DragStatus acquireAngle(double& ang, const AcGePoint3d& basePnt);
  DragStatus acquireDist(double& dist);
  DragStatus acquireDist(double& dist, const AcGePoint3d& basePnt);
  DragStatus acquirePoint(AcGePoint3d& point);
  DragStatus acquirePoint(AcGePoint3d& point, const AcGePoint3d& basePnt);

  UserInputControls userInputControls();
  void setUserInputControls(UserInputControls controls);
  CursorType specialCursorType();
  void setSpecialCursorType(CursorType type);

 private:
  // How many times the host showed the jig's entity during the last drag (for tests, through PfEditorAccess,
  // pfeditoraccess.h).
  friend class PfEditorAccess;
  int pfUpdates() const { return mUpdates; }

  struct Input;
  // Reads the round's item once, showing the prompt at the drag's first; false at the end of input.
  bool readItem();
  DragStatus acquire(double* number, bool angle, const AcGePoint3d* base, AcGePoint3d* point, char* text);

  Input* mInput;
  char* mKeywords = nullptr;
  char* mPrompt = nullptr;
  UserInputControls mControls = UserInputControls(0);
  CursorType mCursor = kNoSpecialCursor;
  int mUpdates = 0;
};
