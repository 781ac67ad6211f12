// AcGiDrawable: anything the graphics system can draw. Database objects are drawables; a drawable draws itself
// through the primitives of the AcGiWorldDraw it is given (acgi.h).
#pragma once

#include "rxclass.h"

class AcGiWorldDraw;

class PF_API AcGiDrawable : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcGiDrawable);
  // Draws the drawable's graphics; the result tells whether it drew all it has (Adesk::kTrue).
  virtual Adesk::Boolean worldDraw(AcGiWorldDraw* wd) = 0;

 protected:
  AcGiDrawable() = default;
};
