// Coordinate systems of the editor: world, the current UCS of the working database, display, object systems.
#include "acedads.h"
#include "db/objecttable.h"
#include "db/ocs.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbxutil.h"
#include "pfdbaccess.h"
#include "sysvars.h"

namespace {

// Without a working database this is the identity, so the UCS conversions below then treat UCS and
// world coordinates as the same.
AcGeMatrix3d ucsToWorld() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db != nullptr ? PfDbAccess::ucsToWorld(db) : AcGeMatrix3d();
}

// The result is built in a local before q is written, so p and q may be the same array.
void apply(const AcGeMatrix3d& m, const ads_point p, ads_point q, bool vec) {
  if (vec) {
    const AcGeVector3d v = pfTransformVector(m, AcGeVector3d(p[0], p[1], p[2]));
    q[0] = v.x, q[1] = v.y, q[2] = v.z;
  } else {
    const AcGePoint3d r = m * AcGePoint3d(p[0], p[1], p[2]);
    q[0] = r.x, q[1] = r.y, q[2] = r.z;
  }
}

// The normal of an entity's object system; false for an entity without one.
bool entityNormal(const ads_name ent, AcGeVector3d& normal) {
  AcDbObjectId id;
  id.setFromOldId(ent[0]);
  auto* entity = pfPeek<AcDbEntity>(id);
  if (entity == nullptr) return false;
  // World Z stands for every entity type the chain below does not list, so such an entity still
  // counts as having an object system; only an id that opens no entity gives false.
  normal = AcGeVector3d(0, 0, 1);
  if (auto* circle = AcDbCircle::cast(entity))
    normal = circle->normal();
  else if (auto* arc = AcDbArc::cast(entity))
    normal = arc->normal();
  else if (auto* pl = AcDbPolyline::cast(entity))
    normal = pl->normal();
  else if (auto* pl2 = AcDb2dPolyline::cast(entity))
    normal = pl2->normal();
  else if (auto* text = AcDbText::cast(entity))
    normal = text->normal();
  else if (auto* ref = AcDbBlockReference::cast(entity))
    normal = ref->normal();
  else if (auto* solid = AcDbSolid::cast(entity))
    normal = solid->normal();
  else if (auto* shape = AcDbShape::cast(entity))
    normal = shape->normal();
  else if (auto* point = AcDbPoint::cast(entity))
    normal = point->normal();
  return true;
}

// The display system: its origin at the view's target, its Z axis along the view direction, its X axis the
// screen's right, turned by the view's twist.
AcGeMatrix3d displayToWorld() {
  double direction[3] = {0, 0, 1}, target[3] = {0, 0, 0}, twist = 0.0;
  pfSysVarPoint("VIEWDIR", direction);
  pfSysVarPoint("TARGET", target);
  pfSysVarReal("VIEWTWIST", twist);
  AcGeVector3d normal(direction[0], direction[1], direction[2]);
  if (normal.isZeroLength()) normal = AcGeVector3d(0, 0, 1);
  // Read from right to left: undo the twist about the display's Z axis, turn the display axes into
  // world directions, then move the origin to the target. In a plan view with a twist of 90
  // degrees, display X becomes world -Y.
  return AcGeMatrix3d::translation(AcGeVector3d(target[0], target[1], target[2])) * pfOcsToWorld(normal) *
         AcGeMatrix3d::rotation(-twist, AcGeVector3d(0, 0, 1), AcGePoint3d(0, 0, 0));
}

// The matrix from the system a resbuf names to the world; false when it names none.
bool toWorld(const resbuf* system, AcGeMatrix3d& m) {
  // On false the caller must not use m. Each accepted form ends in one matrix to the world, which
  // lets acedTrans combine any two systems without a case for each pair.
  if (system == nullptr) return false;
  switch (system->restype) {
    case RTSHORT:
      switch (system->resval.rint) {
        case 0:
          m = AcGeMatrix3d();
          return true;
        case 1:
          m = ucsToWorld();
          return true;
        case 2:
          m = displayToWorld();
          return true;
        default:
          return false;
      }
    case RTENAME: {
      AcGeVector3d normal;
      if (!entityNormal(system->resval.rlname, normal)) return false;
      m = pfOcsToWorld(normal);
      return true;
    }
    // A 3D point is read as the normal of an object system, not as a position; a zero vector gives
    // no direction and is refused.
    case RT3DPOINT: {
      const AcGeVector3d normal(system->resval.rpoint[0], system->resval.rpoint[1], system->resval.rpoint[2]);
      if (normal.isZeroLength()) return false;
      m = pfOcsToWorld(normal);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// The conversion goes through the world: from-system to world, then the inverse of to-system to
// world. With a UCS whose origin is at world (10,0,0) and whose axes are the world's, point
// (1,2,0) from 1 to 0 gives (11,2,0). On RTERROR result is left unwritten.
int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  AcGeMatrix3d fromWorld, toWorldM;
  if (!toWorld(from, fromWorld) || !toWorld(to, toWorldM)) return RTERROR;
  apply(toWorldM.inverse() * fromWorld, pt, result, disp != 0);
  return RTNORM;
}

bool acdbUcs2Wcs(const ads_point p, ads_point q, bool vec) {
  apply(ucsToWorld(), p, q, vec);
  return true;
}

bool acdbWcs2Ucs(const ads_point p, ads_point q, bool vec) {
  apply(ucsToWorld().inverse(), p, q, vec);
  return true;
}

bool acdbWcs2Ecs(const ads_point p, ads_point q, const ads_point normal, bool vec) {
  const AcGeVector3d n(normal[0], normal[1], normal[2]);
  // The axes of an object system are derived from its normal, so a zero one is refused before q is
  // touched.
  if (n.isZeroLength()) return false;
  apply(pfWorldToOcs(n), p, q, vec);
  return true;
}

bool acdbEcs2Wcs(const ads_point p, ads_point q, const ads_point normal, bool vec) {
  const AcGeVector3d n(normal[0], normal[1], normal[2]);
  if (n.isZeroLength()) return false;
  apply(pfOcsToWorld(n), p, q, vec);
  return true;
}

// A null pDb means the working database. Unlike the point conversions above, which fall back to
// the identity, this reports a lacking database and leaves mat alone.
bool acdbUcsMatrix(AcGeMatrix3d& mat, AcDbDatabase* pDb) {
  AcDbDatabase* db = pDb != nullptr ? pDb : acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return false;
  mat = PfDbAccess::ucsToWorld(db);
  return true;
}
