// AcGeMatrix2d: a 3x3 affine transformation of the plane (points as columns), with the host's builders.
#pragma once

#include "gepnt2d.h"
#include "gevec2d.h"

// Stores a plane transformation in nine public numbers and offers two ways to build one: the setTo
// methods overwrite the object and return it for chaining, while the static functions of matching
// names return a new matrix. Points are columns, so in a product the right-hand matrix acts first.
class AcGeLine2d;

class PF_API AcGeMatrix2d {
 public:
  // The identity; constant-initialised, so that constants of other files may use it during start-up.
  constexpr AcGeMatrix2d() : entry{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

  static const AcGeMatrix2d kIdentity;

  AcGeMatrix2d& setToIdentity();
  // The side decides the order of effects. Take a translation by (1,0) and a scaling by 2:
  // multiplied on the left, the scaling acts last and (3,0) goes to (8,0); with postMultBy it acts
  // first and gives (7,0).
  AcGeMatrix2d& preMultBy(const AcGeMatrix2d& leftSide);
  AcGeMatrix2d& postMultBy(const AcGeMatrix2d& rightSide);
  AcGeMatrix2d& setToProduct(const AcGeMatrix2d& mat1, const AcGeMatrix2d& mat2);
  AcGeMatrix2d operator*(const AcGeMatrix2d& mat) const;
  AcGeMatrix2d& operator*=(const AcGeMatrix2d& mat);

  // A singular matrix is left unchanged by invert().
  AcGeMatrix2d& invert();
  // Returns a new matrix and leaves this one as it is; check isSingular() beforehand if the input
  // may have no inverse.
  AcGeMatrix2d inverse() const;
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeMatrix2d& transposeIt();
  AcGeMatrix2d transpose() const;
  double det() const;

  // Compares within the global tolerance, so equality here is not exact and need not carry over
  // from a pair to a third matrix.
  bool operator==(const AcGeMatrix2d& mat) const { return isEqualTo(mat); }
  bool operator!=(const AcGeMatrix2d& mat) const { return !isEqualTo(mat); }
  bool isEqualTo(const AcGeMatrix2d& mat, const AcGeTol& tol = AcGeContext::gTol) const;
  double scale() const;

  AcGeMatrix2d& setTranslation(const AcGeVector2d& vec);
  AcGeVector2d translation() const;
  AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0, const AcGeVector2d& e1);
  void getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const;

  AcGeMatrix2d& setToTranslation(const AcGeVector2d& vec);
  // Counter-clockwise about center.
  AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  AcGeMatrix2d& setToScaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  AcGeMatrix2d& setToMirroring(const AcGePoint2d& pnt);
  AcGeMatrix2d& setToMirroring(const AcGeLine2d& line);
  AcGeMatrix2d& setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                   const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin, const AcGeVector2d& toE0,
                                   const AcGeVector2d& toE1);

  static AcGeMatrix2d translation(const AcGeVector2d& vec);
  static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  static AcGeMatrix2d scaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  static AcGeMatrix2d mirroring(const AcGePoint2d& pnt);
  static AcGeMatrix2d mirroring(const AcGeLine2d& line);
  static AcGeMatrix2d alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                    const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin, const AcGeVector2d& toE0,
                                    const AcGeVector2d& toE1);

  // Indices are zero-based, row first, and not checked: row and column must stay below 3. The
  // translation sits at (0,2) and (1,2).
  double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
  double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }
  // Points at the row inside this matrix, so m[1][2] is the same number as m(1,2), and the pointer
  // is valid only as long as the matrix lives.
  const double* operator[](unsigned int row) const { return entry[row]; }
  double* operator[](unsigned int row) { return entry[row]; }

  // Stored row by row. The bottom row must stay 0 0 1 for the matrix to remain affine, and writes
  // through the accessors do not enforce that.
  double entry[3][3];
};
