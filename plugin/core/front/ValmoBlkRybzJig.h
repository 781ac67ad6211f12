// Free placement: the block last chosen in the palette placed again and again where the designer points, each new
// device wired to the one before when the free-placement dialog asks for it; CValmoBlkRybzJig drags the block.
#pragma once

#include <afx.h>
#include <dbid.h>
#include <dbjig.h>
#include <gepnt3d.h>

#include "KorvelExport.h"

class AcDbBlockReference;

// The prompt of each drag.
const char VALMO_RYBZ_PROMPT[] = "\n指定下一点：";
// The free-placement dialog's "打断" entry that breaks the wires under each new device: "导线置上"; the other,
// "不断导线", leaves them whole.
const int VALMO_RYBZ_BREAK_ON_TOP_INDEX = 0;

class KORVEL_API CValmoBlkRybzJig : public AcEdJig {
 public:
  CValmoBlkRybzJig();
  // Leaves a reference appended to the drawing alone; deletes one that never got there.
  ~CValmoBlkRybzJig() override;
  CValmoBlkRybzJig(const CValmoBlkRybzJig&) = delete;
  CValmoBlkRybzJig& operator=(const CValmoBlkRybzJig&) = delete;

  // One drag of the palette's block: kCancel when it cannot be loaded or the designer cancels, else the drag's
  // status with the reference appended (its id in m_idBlkRef).
  DragStatus doIt();
  DragStatus sampler() override;
  Adesk::Boolean update() override;
  AcDbEntity* entity() const override;
  // Nothing calls it: the next update takes the scale product again.
  void setRybzJigParam(double dScale, double dRotation);

  // --- Members, in order ---
  AcDbBlockReference* m_pBlkRef;
  AcGePoint3d m_ptIns;
  double m_dRotation;
  double m_dScale;
  AcDbObjectId m_idBlkRef;
  AcDbObjectId m_idBlkDef;
  // The name under which the block was loaded.
  CString m_strBlkName;
};

// The free-placement command body that the command plug-in's "drawBlk" calls in layout mode 0.
KORVEL_API void g_BlkRybz();
