// The AcDb namespace: open modes, lineweights, text modes, visibility, polyline kinds, drawing versions, DXF codes.
#pragma once

#include "acadstrc.h"
#include "adesk.h"

namespace AcDb {

// The numbers are consecutive, not flags, so modes are compared for equality; kForRead is 0 and
// tests as false.
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

// Lineweights, merge styles and units have a fixed type, so that a value outside their range (a file's) can reach
// the setters that refuse it without undefined behaviour.
enum LineWeight : int {
  // Widths are hundredths of a millimetre, so kLnWt025 is 0.25 mm. The steps are uneven: 26 fits
  // the type but names no lineweight.
  kLnWt000 = 0,
  kLnWt005 = 5,
  kLnWt009 = 9,
  kLnWt013 = 13,
  kLnWt015 = 15,
  kLnWt018 = 18,
  kLnWt020 = 20,
  kLnWt025 = 25,
  kLnWt030 = 30,
  kLnWt035 = 35,
  kLnWt040 = 40,
  kLnWt050 = 50,
  kLnWt053 = 53,
  kLnWt060 = 60,
  kLnWt070 = 70,
  kLnWt080 = 80,
  kLnWt090 = 90,
  kLnWt100 = 100,
  kLnWt106 = 106,
  kLnWt120 = 120,
  kLnWt140 = 140,
  kLnWt158 = 158,
  kLnWt200 = 200,
  kLnWt211 = 211,
  // The negative values are markers, not widths; resolve them before scaling or comparing a
  // weight, or kLnWtByLayer would count as thinner than kLnWt000.
  kLnWtByLayer = -1,
  kLnWtByBlock = -2,
  kLnWtByLwDefault = -3
};

// Visible is 0, so the value read as a boolean is true for a hidden entity.
enum Visibility { kVisible = 0, kInvisible = 1 };

// Which of two curves may be extended to meet the other.
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };

enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

// The 2D and 3D kinds are numbered differently, so one can't be cast to the other: 2 is a
// quadratic spline here but a cubic one in Poly3dType.
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
// A linear curve lies in many planes and so defines no single normal, which is why it is kept
// apart from kPlanar.
enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };

enum DwgVersion {
  kDHL_MC0_0 = 0,
  kDHL_1012 = 15,
  kDHL_1014 = 21,
  kDHL_1500 = 23,
  kDHL_1800a = 24,
  kDHL_1800 = 25,
  // An alias of kDHL_1800: a switch can't have a case for both.
  kDHL_CURRENT = kDHL_1800,
  // Larger than each real version, so a "newer than" comparison also holds for an unknown one;
  // test for it first.
  kDHL_Unknown = 32766
};
enum MaintenanceReleaseVersion { kMRelease0 = 0, kMRelease39 = 39, kMReleaseCurrent = kMRelease39 };

enum FilerType {
  kFileFiler = 0,
  kCopyFiler = 1,
  kUndoFiler = 2,
  kBagFiler = 3,
  kIdXlateFiler = 4,
  kPageFiler = 5,
  kDeepCloneFiler = 6,
  kIdFiler = 7,
  kPurgeFiler = 8,
  kWblockCloneFiler = 9
};

enum DuplicateRecordCloning : int {
  kDrcNotApplicable = 0,
  kDrcIgnore = 1,
  kDrcReplace = 2,
  kDrcXrefMangleName = 3,
  kDrcMangleName = 4,
  kDrcUnmangleName = 5
};

enum MergeStyle { kMergeNone = 0 };

// Several names share a number, because a group's meaning depends on the object being read: 2 is a
// block name, a shape name or an attribute tag. A switch can take only one name per number.
enum DxfCode {
  kDxfInvalid = -9999,
  kDxfXDictionary = -6,
  kDxfPReactors = -5,
  kDxfOperator = -4,
  kDxfXDataStart = -3,
  kDxfHeaderId = -2,
  kDxfFirstEntId = -2,
  kDxfEnd = -1,
  kDxfStart = 0,
  kDxfText = 1,
  kDxfXRefPath = 1,
  kDxfShapeName = 2,
  kDxfBlockName = 2,
  kDxfAttributeTag = 2,
  kDxfSymbolTableName = 2,
  kDxfMstyleName = 2,
  kDxfSymTableRecName = 2,
  kDxfAttributePrompt = 3,
  kDxfDimStyleName = 3,
  kDxfLinetypeProse = 3,
  kDxfTextFontFile = 3,
  kDxfDescription = 3,
  kDxfDimPostStr = 3,
  kDxfTextBigFontFile = 4,
  kDxfDimAPostStr = 4,
  kDxfCLShapeName = 4,
  kDxfSymTableRecComments = 4,
  kDxfHandle = 5,
  kDxfDimBlk = 5,
  kDxfLinetypeName = 6,
  kDxfTextStyleName = 7,
  kDxfLayerName = 8,
  kDxfCLShapeText = 9,
  // The Y and Z groups of a point are its X group plus 10 and plus 20, as in 10, 20, 30 or 1011,
  // 1021, 1031.
  kDxfXCoord = 10,
  kDxfYCoord = 20,
  kDxfZCoord = 30,
  kDxfElevation = 38,
  kDxfThickness = 39,
  kDxfReal = 40,
  kDxfTxtSize = 40,
  kDxfTxtStyleXScale = 41,
  kDxfViewWidth = 41,
  kDxfLinetypeScale = 48,
  kDxfDashLength = 49,
  kDxfAngle = 50,
  kDxfVisibility = 60,
  kDxfColor = 62,
  kDxfHasSubentities = 66,
  kDxfViewportVisibility = 67,
  kDxfInt16 = 70,
  kDxfInt32 = 90,
  kDxfControlString = 102,
  kDxfSubclass = 100,
  kDxfEmbeddedObjectStart = 101,
  kDxfNormalX = 210,
  kDxfSoftPointerId = 330,
  kDxfHardPointerId = 340,
  kDxfSoftOwnershipId = 350,
  kDxfHardOwnershipId = 360,
  kDxfLineWeight = 370,
  kDxfPlotStyleNameType = 380,
  kDxfPlotStyleNameId = 390,
  kDxfColorRGB = 420,
  kDxfColorName = 430,
  kDxfComment = 999,
  kDxfXdAsciiString = 1000,
  kDxfRegAppName = 1001,
  kDxfXdControlString = 1002,
  kDxfXdLayerName = 1003,
  kDxfXdBinaryChunk = 1004,
  kDxfXdHandle = 1005,
  kDxfXdXCoord = 1010,
  kDxfXdYCoord = 1020,
  kDxfXdZCoord = 1030,
  // World positions move, scale and rotate with their entity; displacements (1012) only scale and
  // rotate, directions (1013) only rotate, and plain 1010 points stay as they are.
  kDxfXdWorldXCoord = 1011,
  kDxfXdWorldYCoord = 1021,
  kDxfXdWorldZCoord = 1031,
  kDxfXdWorldXDisp = 1012,
  kDxfXdWorldYDisp = 1022,
  kDxfXdWorldZDisp = 1032,
  kDxfXdWorldXDir = 1013,
  kDxfXdWorldYDir = 1023,
  kDxfXdWorldZDir = 1033,
  kDxfXdReal = 1040,
  kDxfXdDist = 1041,
  kDxfXdScale = 1042,
  kDxfXdInteger16 = 1070,
  kDxfXdInteger32 = 1071,
  // Equal to the last extended data code, so it must rise if a higher one is added.
  kDxfXdMax = 1071
};

// These are ordinals, not bits: combining kOsModeEnd and kOsModeMid with a bitwise or gives 3,
// which is kOsModeCen.
enum OsnapMode {
  kOsModeEnd = 1,
  kOsModeMid = 2,
  kOsModeCen = 3,
  kOsModeNode = 4,
  kOsModeQuad = 5,
  kOsModeIns = 7,
  kOsModePerp = 8,
  kOsModeTan = 9,
  kOsModeNear = 10
};

// Ordinals of their own, not DwgVersion values: k2004Save is 4 while kDHL_1800 is 25.
enum SaveType { kR12Save = 0, kR13Save = 1, kR14Save = 2, k2000Save = 3, k2004Save = 4 };

enum UnitsValue : int {
  kUnitsUndefined = 0,
  kUnitsInches = 1,
  kUnitsFeet = 2,
  kUnitsMillimeters = 4,
  kUnitsMeters = 6,
  kUnitsMax = 20  // the last of the units a drawing can declare (parsecs)
};

enum MeasurementValue { kEnglish = 0, kMetric = 1 };

}  // namespace AcDb

// Colour indices of the "by block" and "by layer" colours.
#define acdbByBlock 0
// Needs more than a byte: 256 cut to eight bits becomes 0, which is acdbByBlock.
#define acdbByLayer 256
