// CValmoRbList: an owned resbuf chain with node access by group code and occurrence, bracketed sub-lists,
// copying and comparison by data type.
#include "ValmoRbList.h"

#include <adslib.h>
#include <dbmain.h>
#include <cmath>
#include <cstring>
#include "Geo.h"

namespace {

// Keeps a resbuf chain under one owner and gives access to its nodes by group code and occurrence,
// counted from 1. A chain handed in belongs to the list and is released with it, while a detached
// one belongs to the caller. Head and last pointer must always frame the chain. Lookups also move
// a shared cursor, from which the next-node and next-list calls go on, so a lookup in between
// changes where they resume. The value methods find their node this way and let the code's data
// type decide which member of the value union is touched.
const double kCompareTolerance = 1e-6;

bool InRange(int code, int low, int high) { return code >= low && code <= high; }

// Codes whose value the host keeps in another member than the table's type names (110-112 hold points, 310-319
// binary chunks): reading or setting them by that type would misread or share the host's storage.
bool HostKeepsOtherValue(int code) { return InRange(code, 110, 112) || InRange(code, 310, 319); }

// RTNONE matches none of the types the value methods accept, so access is refused: the table calls
// 310 an entity name, yet setting a name there returns RTERROR.
int SafeType(int code) { return HostKeepsOtherValue(code) ? RTNONE : CValmoRbList::DxfCodeToDataType(code); }

// The type by which a node's value is copied and compared: the value the host really keeps in it.
int StoredType(int code) {
  // The table calls these codes strings; copying by that type would take coordinates for a text
  // pointer.
  if (InRange(code, 110, 112)) return RT3DPOINT;
  if (InRange(code, 310, 319)) return 1004;
  return CValmoRbList::DxfCodeToDataType(code);
}

// Compares addresses, not values. A null node is in no chain.
bool IsInChain(const resbuf* pChain, const resbuf* pNode) {
  for (const resbuf* rb = pChain; rb; rb = rb->rbnext) {
    if (rb == pNode) return true;
  }
  return false;
}

// A null string equals an empty one; case counts.
bool SameText(const char* a, const char* b) { return strcmp(a ? a : "", b ? b : "") == 0; }

bool SameBinary(const ads_binary& a, const ads_binary& b) {
  if (a.clen != b.clen) return false;
  // Two empty chunks are equal whatever their buffers; with a positive length both buffers must
  // exist.
  return a.clen <= 0 || (a.buf && b.buf && memcmp(a.buf, b.buf, static_cast<size_t>(a.clen)) == 0);
}

// The type must hold for both nodes, since it selects the union member read from each.
bool SameValue(const resbuf* a, const resbuf* b, int type) {
  const resval& va = a->resval;
  const resval& vb = b->resval;
  switch (type) {
    case RTREAL:
      // 1.0 and 1.0000005 count as equal, 1.0 and 1.000002 do not.
      return std::fabs(va.rreal - vb.rreal) < kCompareTolerance;
    case RTPOINT:
      return CGeo::CmpSdsPt2d(va.rpoint, vb.rpoint, kCompareTolerance) != 0;
    case RT3DPOINT:
      return CGeo::CmpSdsPt3d(va.rpoint, vb.rpoint, kCompareTolerance) != 0;
    case RTSHORT:
      return va.rint == vb.rint;
    case RTLONG:
      return va.rlong == vb.rlong;
    case RTSTR:
      return SameText(va.rstring, vb.rstring);
    case RTENAME:
    case RTPICKS:
      return va.rlname[0] == vb.rlname[0] && va.rlname[1] == vb.rlname[1];
    case 1004:
      return SameBinary(va.rbinary, vb.rbinary);
    default:
      // Brackets, for example, carry no value, so having the same type is enough.
      return true;
  }
}

resbuf* NewPointRb(int code, double x, double y, double z) {
  resbuf* rb = acutNewRb(code);
  if (rb) {
    rb->resval.rpoint[X] = x;
    rb->resval.rpoint[Y] = y;
    rb->resval.rpoint[Z] = z;
  }
  return rb;
}

// acdbEntGet builds a new chain that its receiver must release; here a list takes it over.
resbuf* EntityList(const ads_name ent) { return ent ? acdbEntGet(ent) : NULL; }

}  // namespace

// --- Construction and whole-list operations ---

CValmoRbList::CValmoRbList() : m_pHead(NULL), m_pLast(NULL), m_pCur(NULL) {}

// The list now owns the chain, so the caller must not release it.
CValmoRbList::CValmoRbList(resbuf* pChain) : m_pHead(NULL), m_pLast(NULL), m_pCur(NULL) { TakeChain(pChain); }

CValmoRbList::CValmoRbList(const ads_name ent) : m_pHead(NULL), m_pLast(NULL), m_pCur(NULL) {
  TakeChain(EntityList(ent));
}

CValmoRbList::CValmoRbList(const AcDbObjectId& id) : m_pHead(NULL), m_pLast(NULL), m_pCur(NULL) {
  ads_name ent;
  // An id without an entity name leaves the list empty.
  if (acdbGetAdsName(ent, id) == Acad::eOk) TakeChain(EntityList(ent));
}

CValmoRbList::CValmoRbList(const AcArray<AcGePoint3d>& pts) : m_pHead(NULL), m_pLast(NULL), m_pCur(NULL) {
  for (int i = 0; i < pts.length(); ++i) {
    // One (1010 . point) item carries the whole point, as extended data keeps a point: separate 1020 and 1030
    // items would be of no data type, so they could be neither copied, compared nor stored.
    resbuf* pItems = NewPointRb(1010, pts[i].x, pts[i].y, pts[i].z);
    if (!pItems) {
      // When a node cannot be made, the list ends up empty rather than holding part of the points.
      RemoveAll();
      return;
    }
    Append(pItems);
  }
}

CValmoRbList::CValmoRbList(const CValmoRbList& other) : m_pHead(NULL), m_pLast(NULL), m_pCur(NULL) {
  // The copy has its own nodes and strings. Nodes that CopyRbNode cannot copy are left out, so it
  // may be shorter than the source.
  TakeChain(CopyRbList(other.m_pHead));
}

CValmoRbList::~CValmoRbList() { acutRelRb(m_pHead); }

CValmoRbList& CValmoRbList::operator=(const CValmoRbList& other) {
  // Without this test, self-assignment would release the nodes before copying them.
  if (m_pHead == other.m_pHead) return *this;
  RemoveAll();
  TakeChain(CopyRbList(other.m_pHead));
  return *this;
}

CValmoRbList& CValmoRbList::operator=(resbuf* pChain) {
  SetListData(pChain);
  return *this;
}

void CValmoRbList::SetListData(resbuf* pChain) {
  // A node of the own chain keeps itself and what follows; releasing first would leave it dangling.
  if (pChain && IsInChain(m_pHead, pChain)) {
    // Given B of A B C, A is released and B C stay. Given the head there is no predecessor, so
    // nothing is released and only the cursor returns to the start.
    resbuf* pPrev = FindPrev(pChain);
    if (pPrev) {
      // Cut first, or the release would run on into the nodes being kept.
      pPrev->rbnext = NULL;
      acutRelRb(m_pHead);
    }
    TakeChain(pChain);
    return;
  }
  RemoveAll();
  TakeChain(pChain);
}

// A null or unreadable entity empties the list.
void CValmoRbList::SetEnt(const ads_name ent) { SetListData(EntityList(ent)); }

void CValmoRbList::RemoveAll() {
  acutRelRb(m_pHead);
  m_pHead = m_pLast = m_pCur = NULL;
}

int CValmoRbList::GetLength() const {
  int nCount = 0;
  for (const resbuf* rb = m_pHead; rb; rb = rb->rbnext) ++nCount;
  return nCount;
}

resbuf* CValmoRbList::GetLastNode() const { return GetLastNode(m_pHead); }

// Order and length must agree, but group codes may differ within a type: (40 . 2.5) equals (41 .
// 2.5).
int CValmoRbList::operator==(const CValmoRbList& other) const {
  if (m_pHead == other.m_pHead) return 1;
  const resbuf* a = m_pHead;
  const resbuf* b = other.m_pHead;
  for (; a && b; a = a->rbnext, b = b->rbnext) {
    const int type = StoredType(a->restype);
    // Both types are needed: 10 and 110 both store points, but the table calls 110 a string, so
    // they differ.
    const bool sameType = CValmoRbList::DxfCodeToDataType(a->restype) == CValmoRbList::DxfCodeToDataType(b->restype) &&
                          type == StoredType(b->restype);
    if (!sameType || !SameValue(a, b, type)) return 0;
  }
  // A node left over on either side means unequal lengths.
  return !a && !b ? 1 : 0;
}

// --- Adding nodes ---

void CValmoRbList::Append(resbuf* pChain) {
  // A chain already in the list would close it into a ring.
  if (!pChain || IsInChain(m_pHead, pChain)) return;
  if (m_pLast)
    m_pLast->rbnext = pChain;
  else
    m_pHead = pChain;
  // The argument may be a chain of several nodes, so its end has to be looked up.
  m_pLast = GetLastNode(pChain);
  m_pCur = m_pHead;
}

void CValmoRbList::Append(CValmoRbList& other) {
  if (&other == this) return;  // its nodes are already at its own end
  resbuf* pChain = other.m_pHead;
  // The other list lets go before the nodes are appended, so no node ever has two owners.
  other.m_pHead = other.m_pLast = other.m_pCur = NULL;
  Append(pChain);
}

// n 0 puts the chain at the front, a positive n before the nth node with that code. A negative n,
// or an occurrence that does not exist, puts it at the end. The list takes ownership and the
// cursor moves to the chain's first node.
void CValmoRbList::Insert(resbuf* pChain, int code, int n) {
  if (!pChain || IsInChain(m_pHead, pChain)) return;
  resbuf* pChainLast = GetLastNode(pChain);
  resbuf* pBefore = NULL;  // the node the chain goes before; null: at the end
  if (n == 0) {
    pBefore = m_pHead;
  } else if (n > 0) {
    pBefore = GetNode(code, n);
  }
  if (!m_pHead) {
    m_pHead = pChain;
  } else if (!pBefore) {
    m_pLast->rbnext = pChain;
  } else if (pBefore == m_pHead) {
    pChainLast->rbnext = m_pHead;
    m_pHead = pChain;
  } else {
    // pBefore is in the list and is not the head, so it has a predecessor.
    FindPrev(pBefore)->rbnext = pChain;
    pChainLast->rbnext = pBefore;
  }
  m_pLast = GetLastNode(m_pHead);
  m_pCur = pChain;
}

// With n 0 the code is not looked at.
void CValmoRbList::AddHead(resbuf* pChain) { Insert(pChain, -1, 0); }

// Inserts a copy made beforehand, so the source keeps its nodes and may even be this list.
void CValmoRbList::Insert(const CValmoRbList& other, int code, int n) { Insert(CopyRbList(other.m_pHead), code, n); }

// --- Taking nodes out ---

resbuf* CValmoRbList::Detach(resbuf* pNode) {
  if (!m_pHead || !pNode) return NULL;
  return DetachList(pNode, pNode);
}

// Cuts out pFirst through pTo and hands the piece to the caller, who must release it. A pFirst
// outside the list yields null.
resbuf* CValmoRbList::DetachList(resbuf* pFirst, resbuf* pTo) {
  if (!pFirst || !IsInChain(m_pHead, pFirst)) return NULL;
  // A pTo that is null or does not follow pFirst means: up to the end of the list.
  resbuf* pEnd = IsInChain(pFirst, pTo) ? pTo : m_pLast;
  resbuf* pPrev = FindPrev(pFirst);
  if (pPrev)
    pPrev->rbnext = pEnd->rbnext;
  else
    m_pHead = pEnd->rbnext;
  // When the whole list is taken out, pPrev is null and so is the last pointer.
  if (m_pLast == pEnd) m_pLast = pPrev;
  // The cursor is cleared only if it stood in the piece: with B C cut from A B C D, a cursor on C
  // becomes null and one on D stays. This must come before the cut below, which would hide D from
  // the first test.
  if (IsInChain(pFirst, m_pCur) && !IsInChain(pEnd->rbnext, m_pCur)) m_pCur = NULL;
  pEnd->rbnext = NULL;
  return pFirst;
}

resbuf* CValmoRbList::DetachHead() { return Detach(m_pHead); }

resbuf* CValmoRbList::DetachTail() { return Detach(m_pLast); }

// A node outside this list is not released, because Detach returns null for it.
void CValmoRbList::Remove(resbuf* pNode) { acutRelRb(Detach(pNode)); }

void CValmoRbList::RemoveHead() { acutRelRb(DetachHead()); }

void CValmoRbList::RemoveTail() { acutRelRb(DetachTail()); }

// The cursor is null after a removal, so GetNextNode cannot go on from here.
int CValmoRbList::Remove(int code, int n) {
  resbuf* pNode = GetNode(code, n);
  if (!pNode) return 0;
  Remove(pNode);
  return 1;
}

// Removes from the startIndex-th node of startCode up to, but not including, the endIndex-th node
// of endCode, both counted from the head. Without such an end after the start, everything to the
// tail goes.
int CValmoRbList::Remove(int startCode, int endCode, int startIndex, int endIndex) {
  if (startCode == endCode && startIndex == endIndex) return 0;
  resbuf* pStart = NULL;
  int nStarts = 0;
  int nEnds = 0;  // nodes of endCode from the head through the start
  for (resbuf* rb = m_pHead; rb && !pStart; rb = rb->rbnext) {
    // Counted before the start test, so that a start node which also has endCode is included.
    if (rb->restype == endCode) ++nEnds;
    if (rb->restype == startCode && ++nStarts == startIndex) pStart = rb;
  }
  if (!pStart) return 0;
  resbuf* pEnd = NULL;
  // For codes 0 10 0 10 and the call (10, 0, 1, 2), one 0 is counted up to the start; the next 0
  // is the second and ends the range, so only the first 10 is removed.
  for (resbuf* rb = pStart->rbnext; rb && !pEnd; rb = rb->rbnext) {
    if (rb->restype == endCode && ++nEnds == endIndex) pEnd = rb;
  }
  resbuf* pLastRemoved = pEnd ? FindPrev(pEnd) : m_pLast;
  acutRelRb(DetachList(pStart, pLastRemoved));
  return 1;
}

// --- Finding nodes ---

resbuf* CValmoRbList::GetNode(int code, int n) {
  // Cleared first, so a failed search, or an n below 1, leaves no cursor.
  m_pCur = NULL;
  int nFound = 0;
  for (resbuf* rb = m_pHead; rb && n > 0; rb = rb->rbnext) {
    if (rb->restype == code && ++nFound == n) return m_pCur = rb;
  }
  return NULL;
}

resbuf* CValmoRbList::GetNextNode(int code) {
  if (!m_pCur) return NULL;
  resbuf* rb = m_pCur->rbnext;
  while (rb && rb->restype != code) rb = rb->rbnext;
  // Once no match is left the cursor is null, and further calls return null until another call
  // sets it.
  return m_pCur = rb;
}

int CValmoRbList::GetFirstList(resbuf*& pStart, resbuf*& pEnd) { return FindList(m_pHead, pStart, pEnd) ? 1 : 0; }

int CValmoRbList::GetNextList(resbuf*& pStart, resbuf*& pEnd) {
  // The cursor stands on the closing bracket of the list found last, so the search goes on right
  // behind it.
  return FindList(m_pCur ? m_pCur->rbnext : NULL, pStart, pEnd) ? 1 : 0;
}

// Counts by walking, which moves the cursor and leaves it null.
int CValmoRbList::GetListNumber() {
  resbuf* pStart = NULL;
  resbuf* pEnd = NULL;
  if (!GetFirstList(pStart, pEnd)) return 0;
  int nCount = 1;
  while (GetNextList(pStart, pEnd)) ++nCount;
  return nCount;
}

resbuf* CValmoRbList::FindList(resbuf* pFrom, resbuf*& pStart, resbuf*& pEnd) {
  pStart = pEnd = NULL;
  resbuf* pOpen = NULL;
  for (resbuf* rb = pFrom; rb; rb = rb->rbnext) {
    // A later opening bracket replaces the earlier one, so only innermost lists are found: ( ( a )
    // b ) yields the list around a, and the outer closing bracket then has no partner.
    if (rb->restype == RTLB) pOpen = rb;
    if (rb->restype == RTLE && pOpen) {
      // pStart is the first item inside the brackets; for an empty list it equals pEnd.
      pStart = pOpen->rbnext;
      pEnd = rb;
      return m_pCur = rb;
    }
  }
  m_pCur = NULL;
  return NULL;
}

// --- Node values ---

template <typename Fill>
int CValmoRbList::SetValue(int code, int n, int type1, int type2, Fill fill) {
  const int type = SafeType(code);
  // Tested before the lookup, so a code of the wrong type moves no cursor and adds no node.
  if (type != type1 && type != type2) return RTERROR;
  resbuf* pNode = GetNode(code, n);
  if (pNode) {
    if (!fill(pNode)) return RTERROR;
    m_pCur = pNode;
    return RTNORM;
  }
  // A missing occurrence is not padded: one new node goes to the end whatever n was, and with n 0
  // that happens on each call.
  pNode = acutNewRb(code);
  if (!pNode || !fill(pNode)) {
    // The new node is not in the list yet, so it has to be released here.
    acutRelRb(pNode);
    return RTERROR;
  }
  Append(pNode);
  // Append has put the cursor on the head; it belongs on the new node.
  m_pCur = pNode;
  return RTNORM;
}

// Yields null both for a missing node and for one whose code has another type, so the getters
// report either as RTERROR.
resbuf* CValmoRbList::NodeOfType(int code, int n, int type1, int type2) {
  resbuf* pNode = GetNode(code, n);
  if (!pNode) return NULL;
  const int type = SafeType(pNode->restype);
  return type == type1 || type == type2 ? pNode : NULL;
}

int CValmoRbList::SetNodeValue(int code, int value, int n) {
  // The short and the long are different members of one union, so the code's type decides which is
  // written. A short holds 16 bits, which limits the values such codes can take.
  const bool bShort = SafeType(code) == RTSHORT;
  return SetValue(code, n, RTSHORT, RTLONG, [&](resbuf* rb) {
    if (bShort)
      rb->resval.rint = static_cast<short>(value);
    else
      rb->resval.rlong = value;
    return true;
  });
}

int CValmoRbList::SetNodeValue(int code, double value, int n) {
  return SetValue(code, n, RTREAL, RTREAL, [&](resbuf* rb) {
    rb->resval.rreal = value;
    return true;
  });
}

int CValmoRbList::SetNodeValue(int code, const double pt[3], int n) {
  // The array parameter is really a pointer, so null can arrive here.
  if (!pt) return RTERROR;
  return SetValue(code, n, RTPOINT, RT3DPOINT, [&](resbuf* rb) {
    for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = pt[i];
    return true;
  });
}

int CValmoRbList::SetNodeValue(int code, const AcGePoint3d& pt, int n) {
  const double xyz[3] = {pt.x, pt.y, pt.z};
  return SetNodeValue(code, xyz, n);
}

int CValmoRbList::SetNodeValue(int code, const AcGePoint2d& pt, int n) {
  // Writes x and y only; an existing node keeps its z.
  return SetValue(code, n, RTPOINT, RT3DPOINT, [&](resbuf* rb) {
    rb->resval.rpoint[X] = pt.x;
    rb->resval.rpoint[Y] = pt.y;
    return true;
  });
}

int CValmoRbList::SetNodeValue(int code, const ads_name name, int n) {
  if (!name) return RTERROR;
  return SetValue(code, n, RTENAME, RTPICKS, [&](resbuf* rb) {
    rb->resval.rlname[0] = name[0];
    rb->resval.rlname[1] = name[1];
    return true;
  });
}

int CValmoRbList::SetNodeValue(int code, const char* text, int n) {
  if (!text) return RTERROR;
  return SetValue(code, n, RTSTR, RTSTR, [&](resbuf* rb) {
    SetRbString(rb, text);
    // SetRbString reports nothing, so a string that could not be allocated shows as null here.
    return rb->resval.rstring != NULL;
  });
}

int CValmoRbList::GetNodeValue(int code, int& value, int n) {
  value = 0;
  resbuf* rb = NodeOfType(code, n, RTSHORT, RTLONG);
  if (!rb) return RTERROR;
  // Reads the member SetNodeValue wrote, chosen by the same type test.
  value = SafeType(rb->restype) == RTSHORT ? rb->resval.rint : rb->resval.rlong;
  return RTNORM;
}

int CValmoRbList::GetNodeValue(int code, double& value, int n) {
  value = 0.0;
  resbuf* rb = NodeOfType(code, n, RTREAL, RTREAL);
  if (!rb) return RTERROR;
  value = rb->resval.rreal;
  return RTNORM;
}

int CValmoRbList::GetNodeValue(int code, double (&pt)[3], int n) {
  resbuf* rb = NodeOfType(code, n, RTPOINT, RT3DPOINT);
  // Unlike the number and text getters, the point getters leave the caller's value as it was on
  // failure.
  if (!rb) return RTERROR;
  for (int i = 0; i < 3; ++i) pt[i] = rb->resval.rpoint[i];
  return RTNORM;
}

int CValmoRbList::GetNodeValue(int code, AcGePoint3d& pt, int n) {
  resbuf* rb = NodeOfType(code, n, RTPOINT, RT3DPOINT);
  if (!rb) return RTERROR;
  pt.set(rb->resval.rpoint[X], rb->resval.rpoint[Y], rb->resval.rpoint[Z]);
  return RTNORM;
}

int CValmoRbList::GetNodeValue(int code, AcGePoint2d& pt, int n) {
  resbuf* rb = NodeOfType(code, n, RTPOINT, RTPOINT);
  if (!rb) return RTERROR;
  pt.set(rb->resval.rpoint[X], rb->resval.rpoint[Y]);
  return RTNORM;
}

int CValmoRbList::GetNodeValue(int code, ads_name& name, int n) {
  resbuf* rb = NodeOfType(code, n, RTENAME, RTPICKS);
  if (!rb) return RTERROR;
  name[0] = rb->resval.rlname[0];
  name[1] = rb->resval.rlname[1];
  return RTNORM;
}

int CValmoRbList::GetNodeValue(int code, CString& text, int n) {
  text.Empty();
  resbuf* rb = NodeOfType(code, n, RTSTR, RTSTR);
  if (!rb) return RTERROR;
  // A node without a string reads as empty text and still counts as found.
  text = rb->resval.rstring ? rb->resval.rstring : "";
  return RTNORM;
}

// --- Bare chains ---

int CValmoRbList::DxfCodeToDataType(int code) {
  if (InRange(code, 0, 9)) return RTSTR;
  if (InRange(code, 10, 37)) return RT3DPOINT;
  if (InRange(code, 38, 59)) return RTREAL;
  if (InRange(code, 60, 79)) return RTSHORT;
  if (InRange(code, 90, 99)) return RTLONG;
  if (code == 100 || code == 101 || code == 102 || code == 105 || InRange(code, 110, 112)) return RTSTR;
  if (InRange(code, 113, 149)) return RTREAL;
  if (InRange(code, 170, 179)) return RTSHORT;
  if (InRange(code, 210, 219)) return RT3DPOINT;
  if (InRange(code, 220, 239)) return RTREAL;
  if (InRange(code, 270, 299)) return RTSHORT;
  if (InRange(code, 300, 309)) return RTSTR;
  // Includes 310-319, whose nodes really hold binary chunks; SafeType and StoredType catch those
  // before using the table.
  if (InRange(code, 310, 369)) return RTENAME;
  if (InRange(code, 370, 389)) return RTSHORT;
  if (InRange(code, 390, 399)) return RTENAME;
  if (InRange(code, 400, 409)) return RTSHORT;
  if (InRange(code, 410, 419)) return RTSTR;
  if (InRange(code, 420, 429)) return RTSHORT;
  if (InRange(code, 430, 439)) return RTSTR;
  if (InRange(code, 440, 449)) return RTSHORT;
  if (InRange(code, 450, 459)) return RTLONG;
  if (InRange(code, 460, 469)) return RTREAL;
  if (InRange(code, 470, 479)) return RTSTR;
  // Must come before the 999-1009 range, which would make it a string.
  if (code == 1004) return 1004;
  if (InRange(code, 999, 1009)) return RTSTR;
  if (InRange(code, 1010, 1013)) return RT3DPOINT;
  if (InRange(code, 1038, 1059)) return RTREAL;
  if (InRange(code, 1060, 1070)) return RTSHORT;
  if (code == 1071) return RTLONG;
  switch (code) {
    case RTREAL:
    case RTSHORT:
    case RTLONG:
      return RTNONE;
    case RTSTR:
      return RTSTR;
    case RT3DPOINT:
      return RT3DPOINT;
    case RTPOINT:
      return RTPOINT;
    case RTENAME:
    case -1:
    case -2:
      return RTENAME;
    case RTPICKS:
      return RTPICKS;
    default:
      break;
  }
  // The extended data mark and the brackets are types of their own, which CopyRbNode relies on.
  if (code == -3 || code == RTLE || code == RTLB) return code;
  // An unlisted code from 0 to 4999, such as 80, has no type; others stand for themselves.
  return InRange(code, 0, 4999) ? RTNONE : code;
}

resbuf* CValmoRbList::CopyRbNode(const resbuf* pNode) {
  if (!pNode) return NULL;
  const int type = StoredType(pNode->restype);
  // The chunk's buffer needs a copy of its own; copying the union would leave two nodes releasing
  // one buffer.
  if (type == 1004) return acutBuildList(pNode->restype, &pNode->resval.rbinary, 0);
  resbuf* pCopy = NULL;
  switch (type) {
    case RTREAL:
    case RTENAME:
    case RTPICKS:
    case RTPOINT:
    case RT3DPOINT:
    case RTSHORT:
    case RTLONG:
      pCopy = acutNewRb(pNode->restype);
      // These types own no memory outside the node, so the union can be copied whole.
      if (pCopy) pCopy->resval = pNode->resval;
      return pCopy;
    case RTSTR:
      pCopy = acutNewRb(pNode->restype);
      // The string is duplicated because each node releases its own; a null string stays null.
      if (pCopy && pNode->resval.rstring && acutNewString(pNode->resval.rstring, pCopy->resval.rstring) != RTNORM) {
        acutRelRb(pCopy);
        return NULL;
      }
      return pCopy;
    case -3:
    case RTLB:
    case RTLE:
      return acutNewRb(pNode->restype);
    default:
      return NULL;
  }
}

resbuf* CValmoRbList::CopyRbList(const resbuf* pChain) {
  resbuf* pHead = NULL;
  resbuf* pTail = NULL;
  for (const resbuf* rb = pChain; rb; rb = rb->rbnext) {
    resbuf* pCopy = CopyRbNode(rb);
    // A node that cannot be copied is skipped and the rest keep their order.
    if (!pCopy) continue;
    if (pTail)
      pTail->rbnext = pCopy;
    else
      pHead = pCopy;
    pTail = pCopy;
  }
  return pHead;
}

void CValmoRbList::SetRbString(resbuf* pNode, const char* text) {
  if (!pNode) return;
  // The old string goes first, so text must not point into it. A null text just clears the node.
  acutDelString(pNode->resval.rstring);
  if (text) acutNewString(text, pNode->resval.rstring);
}

resbuf* CValmoRbList::GetLastNode(const resbuf* pChain) {
  if (!pChain) return NULL;
  while (pChain->rbnext) pChain = pChain->rbnext;
  return const_cast<resbuf*>(pChain);
}

// Does not release the chain held before: callers must have emptied the list or cut the chain out
// of it.
void CValmoRbList::TakeChain(resbuf* pChain) {
  m_pHead = pChain;
  m_pLast = GetLastNode(pChain);
  m_pCur = pChain;
}

// Null means that the node is the head or is not in the list. Links run forward only, so this
// walks from the head.
resbuf* CValmoRbList::FindPrev(const resbuf* pNode) const {
  for (resbuf* rb = m_pHead; rb; rb = rb->rbnext) {
    if (rb->rbnext == pNode) return rb;
  }
  return NULL;
}
