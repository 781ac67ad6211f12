// AcGeScale3d: comparison and the conversion to and from matrices.
#include "gescl3d.h"

#include <cmath>

// Compares scale factors per axis and moves them into and out of matrices. extractScale reads
// lengths, so the factors are not negative, and removeScale relies on it before dividing them out.
const AcGeScale3d AcGeScale3d::kIdentity(1.0, 1.0, 1.0);

bool AcGeScale3d::isProportional(const AcGeTol& tol) const {
  return std::fabs(sx - sy) <= tol.equalVector() && std::fabs(sy - sz) <= tol.equalVector();
}

bool AcGeScale3d::isEqualTo(const AcGeScale3d& scale, const AcGeTol& tol) const {
  return std::fabs(sx - scale.sx) <= tol.equalVector() && std::fabs(sy - scale.sy) <= tol.equalVector() &&
         std::fabs(sz - scale.sz) <= tol.equalVector();
}

AcGeScale3d::operator AcGeMatrix3d() const { return AcGeMatrix3d::scaling(*this); }

AcGeScale3d& AcGeScale3d::extractScale(const AcGeMatrix3d& mat) {
  return set(mat.getCsXAxis().length(), mat.getCsYAxis().length(), mat.getCsZAxis().length());
}

AcGeScale3d& AcGeScale3d::removeScale(AcGeMatrix3d& mat) {
  extractScale(mat);
  // The translation column is left alone, and a column with factor 0 is skipped to avoid dividing
  // by zero. A mirroring sign stays in the matrix.
  for (int r = 0; r < 3; ++r)
    for (unsigned int c = 0; c < 3; ++c)
      if ((*this)[c] != 0.0) mat.entry[r][c] /= (*this)[c];
  return *this;
}
