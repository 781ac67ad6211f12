// blkAttDef: the defaults of an attribute definition to add to a block.
#include "BlkAttDef.h"

blkAttDef::blkAttDef()
    : strTag("DEFAULT"),
      strPrompt("Prompt"),
      strText("DEFAULT"),
      ptPos(0, 0, 0),
      ptAlign(0, 0, 0),
      dHeight(1.0),
      dRotation(0.0),
      iColor(1),
      bConstant(0),
      bInvisible(false),
      bVerifiable(0),
      bPreset(0),
      iFieldLen(30),
      bUsePos(0),
      iHorMode(0),
      iVerMode(0) {}
