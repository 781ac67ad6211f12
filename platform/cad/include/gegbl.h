// The geometry library's global names: the AcGe entity kinds and results, and AcGeContext with the global tolerance.
#pragma once

#include "getol.h"
#include "pfapi.h"

// Groups the library's enumerations in a struct, so their names are written with the AcGe prefix,
// and declares the one shared tolerance, AcGeContext::gTol. Geometry calls name gTol as a default
// argument, which is evaluated at each call, so a change to it reaches every later call that omits
// the tolerance.
struct AcGe {
  enum EntityId {
    // Values count up from 0 in the order listed, so a name inserted in the middle renumbers those
    // after it.
    kEntity2d,
    kEntity3d,
    kPointEnt2d,
    kPointEnt3d,
    kPosition2d,
    kPosition3d,
    kPointOnCurve2d,
    kPointOnCurve3d,
    kBoundedPlane,
    kCurve2d,
    kCurve3d,
    kLinearEnt2d,
    kLinearEnt3d,
    kLine2d,
    kLine3d,
    kLineSeg2d,
    kLineSeg3d,
    kRay2d,
    kRay3d,
    kCircArc2d,
    kCircArc3d,
    kEllipArc2d,
    kEllipArc3d,
    kSplineEnt2d,
    kSplineEnt3d,
    kNurbCurve2d,
    kNurbCurve3d,
    kCompositeCrv2d,
    kCompositeCrv3d,
    kPolyline2d,
    kPolyline3d,
    kSurface,
    kPlanarEnt,
    kPlane,
    kCurveCurveInt2d,
    kCurveCurveInt3d
  };
  enum ErrorCondition {
    kOk,
    k0This,
    k0Arg1,
    k0Arg2,
    kPerpendicularArg1Arg2,
    kEqualArg1Arg2,
    kEqualArg1Arg3,
    kEqualArg2Arg3,
    kLinearlyDependentArg1Arg2Arg3,
    kArg1TooBig,
    kArg1OnThis,
    kArg1InsideThis,
    kNonCoplanarGeometry,
    kDegenerateGeometry,
    kSingularPoint
  };
  enum AcGeXConfig {
    // Each value is a separate bit, so several can be held in one integer: kLeftRight | kPointLeft
    // is 4 + 64 = 68.
    kNotDefined = 1 << 0,
    kUnknown = 1 << 1,
    kLeftRight = 1 << 2,
    kRightLeft = 1 << 3,
    kLeftLeft = 1 << 4,
    kRightRight = 1 << 5,
    kPointLeft = 1 << 6,
    kPointRight = 1 << 7,
    kLeftOverlap = 1 << 8,
    kOverlapLeft = 1 << 9,
    kRightOverlap = 1 << 10,
    kOverlapRight = 1 << 11,
    kOverlapStart = 1 << 12,
    kOverlapEnd = 1 << 13,
    kOverlapOverlap = 1 << 14
  };
  enum KnotParameterization {
    // These are not bit flags: 0xF contains the bits of 0x1 and 0x2, so compare with ==.
    kChord = 0x0,
    kSqrtChord = 0x1,
    kUniform = 0x2,
    kCustomParameterization = 0xF,
    kNotDefinedKnotParam = 0x10
  };
};

struct PF_API AcGeContext {
  // The tolerance every geometry call takes when the caller passes none.
  static AcGeTol gTol;
};
