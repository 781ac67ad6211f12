// struFontMod: the defaults of a property label's text style.
#include "FontMod.h"

struFontMod::struFontMod()
    : pt(0, 0, 0),
      dWidFactor(1.0),
      dHeight(1.0),
      dRotation(0.0),
      dWidth(1.0),
      iColor(0),
      iHorMode(0),
      iVerMode(0),
      bIsBlkAtt(0),
      bIsShow(0),
      bIsSingleText(1),
      strLayer("QOR-文字"),
      strStyle("中文"),
      dReal4(0.0),
      iAttachment(1) {}
