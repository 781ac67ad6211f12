// Entity colours: the colour index palette of the host and conversions between indices and true colours.
#include <cmath>

#include "dbcolor.h"

namespace {

// Holds an entity colour as a method plus a value, where the method decides whether the value is
// read as a palette index or as packed 0xRRGGBB. Indices become RGB through a fixed table,
// computed hues or a row of greys; the way back searches the palette for the nearest entry and so
// loses precision. The channel getters, colorIndex() and trueColor() convert on demand and leave
// the stored pair unchanged. color() and setColor() pack and unpack the pair in one 32-bit number.
Adesk::UInt32 rgb(int r, int g, int b) { return Adesk::UInt32(r) << 16 | Adesk::UInt32(g) << 8 | Adesk::UInt32(b); }

// Indices 10-249 run through 24 hues in steps of 15 degrees; within each ten, five brightness levels, each
// saturated (even) and pale (odd).
Adesk::UInt32 paletteHue(int index) {
  static const double kLevels[5] = {255.0, 165.0, 127.0, 76.0, 38.0};
  // Index 34 gives hue 30, level 127 and full saturation. That lies halfway through sector 0, so t
  // is 63.5 and the result is (127, 63, 0).
  const double hue = (index / 10 - 1) * 15.0;
  const double value = kLevels[(index % 10) / 2];
  const double saturation = (index % 2 == 0) ? 1.0 : 0.5;
  const double sector = hue / 60.0;
  // The highest hue is 345 degrees, or 5.75 sectors, so i runs from 0 to 5.
  const int i = int(std::floor(sector)) % 6;
  const double f = sector - std::floor(sector);
  const double p = value * (1.0 - saturation);
  const double q = value * (1.0 - saturation * f);
  const double t = value * (1.0 - saturation * (1.0 - f));
  double r = 0, g = 0, b = 0;
  switch (i) {
    case 0:
      r = value, g = t, b = p;
      break;
    case 1:
      r = q, g = value, b = p;
      break;
    case 2:
      r = p, g = value, b = t;
      break;
    case 3:
      r = p, g = q, b = value;
      break;
    case 4:
      r = t, g = p, b = value;
      break;
    default:
      r = value, g = p, b = q;
      break;
  }
  // The conversion cuts off fractions and does not round.
  return rgb(int(r), int(g), int(b));
}

}  // namespace

Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt8 colorIndex) {
  static const Adesk::UInt32 kFirst[10] = {0,
                                           rgb(255, 0, 0),
                                           rgb(255, 255, 0),
                                           rgb(0, 255, 0),
                                           rgb(0, 255, 255),
                                           rgb(0, 0, 255),
                                           rgb(255, 0, 255),
                                           rgb(255, 255, 255),
                                           rgb(128, 128, 128),
                                           rgb(192, 192, 192)};
  static const int kGreys[6] = {51, 80, 105, 130, 190, 255};
  // These two tests leave 10 to 249 for paletteHue, the range its hue formula needs.
  if (colorIndex < 10) return kFirst[colorIndex];
  if (colorIndex >= 250) return rgb(kGreys[colorIndex - 250], kGreys[colorIndex - 250], kGreys[colorIndex - 250]);
  return paletteHue(colorIndex);
}

Adesk::UInt8 AcCmEntityColor::lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
  int best = 1;
  long bestDistance = -1;
  // The counter is an int because an 8-bit one would wrap at 255 and never end the loop. Index 0
  // is left out, as it stands for ByBlock.
  for (int i = 1; i <= 255; ++i) {
    const Adesk::UInt32 c = lookUpRGB(Adesk::UInt8(i));
    const long dr = long(c >> 16 & 0xFF) - red, dg = long(c >> 8 & 0xFF) - green, db = long(c & 0xFF) - blue;
    const long distance = dr * dr + dg * dg + db * db;
    // Only a strictly smaller distance replaces the best, so the lowest index wins a tie: white is
    // both 7 and 255 and yields 7.
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return Adesk::UInt8(best);
}

// Only ByLayer and ByBlock bring their own value; with other methods the stored value stays and is
// read in the new sense.
Acad::ErrorStatus AcCmEntityColor::setColorMethod(ColorMethod method) {
  mMethod = method;
  if (method == kByLayer)
    mValue = kACIbyLayer;
  else if (method == kByBlock)
    mValue = kACIbyBlock;
  return Acad::eOk;
}

Adesk::UInt16 AcCmEntityColor::colorIndex() const {
  switch (mMethod) {
    case kByLayer:
      return kACIbyLayer;
    case kByBlock:
      return kACIbyBlock;
    case kByColor:
      return lookUpACI(red(), green(), blue());
    case kForeground:
      return kACIforeground;
    default:
      return Adesk::UInt16(mValue);
  }
}

Acad::ErrorStatus AcCmEntityColor::setColorIndex(Adesk::UInt16 index) {
  if (index > 256) return Acad::eInvalidInput;
  mValue = index;
  // The method follows from the index, so the two special indices never end up as plain palette
  // colours.
  mMethod = index == kACIbyLayer ? kByLayer : index == kACIbyBlock ? kByBlock : kByACI;
  return Acad::eOk;
}

Acad::ErrorStatus AcCmEntityColor::setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
  mMethod = kByColor;
  mValue = rgb(r, g, b);
  return Acad::eOk;
}

// The colour methods without an RGB of their own, such as ByLayer, give 0 in all three channels.
Adesk::UInt8 AcCmEntityColor::red() const {
  const Adesk::UInt32 c = mMethod == kByColor ? mValue : mMethod == kByACI ? lookUpRGB(Adesk::UInt8(mValue)) : 0;
  return Adesk::UInt8(c >> 16);
}

Adesk::UInt8 AcCmEntityColor::green() const {
  const Adesk::UInt32 c = mMethod == kByColor ? mValue : mMethod == kByACI ? lookUpRGB(Adesk::UInt8(mValue)) : 0;
  return Adesk::UInt8(c >> 8);
}

Adesk::UInt8 AcCmEntityColor::blue() const {
  const Adesk::UInt32 c = mMethod == kByColor ? mValue : mMethod == kByACI ? lookUpRGB(Adesk::UInt8(mValue)) : 0;
  return Adesk::UInt8(c);
}

Adesk::UInt32 AcCmEntityColor::color() const { return Adesk::UInt32(mMethod) << 24 | (mValue & 0xFFFFFF); }

// The top byte is the method and the lower 24 bits are the value, as color() packs them. An
// unknown method is refused before anything changes.
Acad::ErrorStatus AcCmEntityColor::setColor(Adesk::UInt32 value) {
  const auto method = ColorMethod(value >> 24);
  if (method < kByLayer || method > kNone) return Acad::eInvalidInput;
  mMethod = method;
  mValue = value & 0xFFFFFF;
  return Acad::eOk;
}

// Palette index 1 comes out as a kByColor number with 0xFF0000 in its lower bits; other methods
// are packed as they are.
Adesk::UInt32 AcCmEntityColor::trueColor() const {
  if (mMethod == kByACI) return Adesk::UInt32(kByColor) << 24 | lookUpRGB(Adesk::UInt8(mValue));
  return color();
}
