// AcCmColor and AcCmEntityColor: an entity colour by layer, by block, by colour index or by true colour.
#pragma once

#include "acadstrc.h"
#include "adesk.h"

class PF_API AcCmEntityColor {
 public:
  enum ColorMethod {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,
    kLayerOff = 0xC6,
    kLayerFrozen = 0xC7,
    kNone = 0xC8
  };
  enum ACIcolorMethod { kACIbyBlock = 0, kACIforeground = 7, kACIbyLayer = 256 };

  AcCmEntityColor() = default;
  AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) { setRGB(red, green, blue); }

  ColorMethod colorMethod() const { return mMethod; }
  Acad::ErrorStatus setColorMethod(ColorMethod method);
  bool isByLayer() const { return mMethod == kByLayer; }
  bool isByBlock() const { return mMethod == kByBlock; }
  bool isByColor() const { return mMethod == kByColor; }
  bool isByACI() const { return mMethod == kByACI; }
  bool isNone() const { return mMethod == kNone; }
  Acad::ErrorStatus setByLayer() { return setColorIndex(kACIbyLayer); }
  Acad::ErrorStatus setByBlock() { return setColorIndex(kACIbyBlock); }

  // 0 by block, 256 by layer, 1-255 a colour index; a true colour answers its nearest index.
  Adesk::UInt16 colorIndex() const;
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);
  Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
  Adesk::UInt8 red() const;
  Adesk::UInt8 green() const;
  Adesk::UInt8 blue() const;
  // The method in the top byte, then red, green, blue (or the index in the low bytes), as DXF 420 keeps it.
  Adesk::UInt32 color() const;
  Acad::ErrorStatus setColor(Adesk::UInt32 value);
  // The colour as a true colour: kByColor in the top byte, then red, green and blue; a colour index answers
  // its palette colour, by layer and by block their own value.
  Adesk::UInt32 trueColor() const;

  bool operator==(const AcCmEntityColor& o) const { return mMethod == o.mMethod && mValue == o.mValue; }
  bool operator!=(const AcCmEntityColor& o) const { return !(*this == o); }

  // The RGB of a colour index (1-255) in the host's standard palette.
  static Adesk::UInt32 lookUpRGB(Adesk::UInt8 colorIndex);
  static Adesk::UInt8 lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);

 private:
  ColorMethod mMethod = kByLayer;
  Adesk::UInt32 mValue = kACIbyLayer;  // the index, or 0x00RRGGBB
};

class PF_API AcCmColor : public AcCmEntityColor {
 public:
  AcCmColor() = default;
  AcCmColor(const AcCmEntityColor& color) : AcCmEntityColor(color) {}
  const AcCmEntityColor& entityColor() const { return *this; }
};
