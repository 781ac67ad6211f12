// The device tree of a system diagram: roots and children from the port links, grid columns and rows, queries.
#include "ValmoDevTree.h"

#include <algorithm>

#include <dbcurve.h>
#include <dbents.h>
#include <dbobjptr.h>

#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoPortDef.h"
#include "ValmoPropDef.h"
#include "ValmoPub.h"

namespace {

// Turns the direction flag into the port-kind text that getDevPortLinkDev takes: "1" for
// VALMO_DEVTREE_OUTPUT_SIDE, "0" for every other value.
const char* sideKind(int iDirection) { return iDirection == VALMO_DEVTREE_OUTPUT_SIDE ? "1" : "0"; }

// The test for a root: nothing is linked at the ports of kind "0", so no other device comes before
// this one.
bool freeAtInputs(AcDbObjectId id) { return CValmoPortDef::getDevPortLinkDev(id, CString("0")).length() == 0; }

// The caller owns the node. Both collectors append it to m_aryRoots at once, whose entries the
// destructor deletes.
CValmoDevNode* newNode(AcDbObjectId id) {
  CValmoDevNode* pNode = new CValmoDevNode;
  pNode->setThisNodeObjId(id);
  return pNode;
}

}  // namespace

// A highest row of -1 means that no row has been given yet, so that m_iMaxRow + 1 is a row count
// of 0.
CValmoDevTree::CValmoDevTree() : m_aryRoots(0, 8), m_iRowNum(0), m_iColumn(0), m_iMode(0), m_iMaxRow(-1) {}

// Only the roots are deleted here, so a node must never stand both among the roots and in a child
// list.
CValmoDevTree::~CValmoDevTree() {
  for (int i = 0; i < m_aryRoots.length(); ++i) delete m_aryRoots[i];
  m_aryRoots.setLogicalLength(0);
}

// A device becomes a root as it is, without a look at its inputs. For a wire, the devices at its
// chosen side become roots when nothing is linked to their own inputs. The result for a wire tells
// whether the tree has any root, including those from earlier calls.
int CValmoDevTree::getNodeCollect(AcDbObjectId id, int iDirection) {
  bool bCurve = false;
  {
    // The pointer lives in its own block, so the entity is closed again before the links are read.
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk) return 0;
    bCurve = pEnt->isKindOf(AcDbCurve::desc());
  }
  if (!bCurve) {
    m_aryRoots.append(newNode(id));
    return 1;
  }
  AcArray<AcDbObjectId> aryEnds = CValmoPortDef::getDevPortLinkDev(id, CString(sideKind(iDirection)));
  for (int i = 0; i < aryEnds.length(); ++i)
    if (freeAtInputs(aryEnds[i])) m_aryRoots.append(newNode(aryEnds[i]));
  return m_aryRoots.length() > 0 ? 1 : 0;
}

// Adds each listed device that is free at its inputs, once. The set starts with the roots already
// held, so repeated calls add no second node: for A, B, A, with B fed by A, only one root A is
// added.
int CValmoDevTree::getNoParentNodeCollect(AcArray<AcDbObjectId> aryIds) {
  std::set<AcDbObjectId> setTaken;
  for (int i = 0; i < m_aryRoots.length(); ++i) setTaken.insert(m_aryRoots[i]->getThisNodeObjId());
  for (int i = 0; i < aryIds.length(); ++i) {
    if (setTaken.count(aryIds[i]) != 0 || !freeAtInputs(aryIds[i])) continue;
    setTaken.insert(aryIds[i]);
    m_aryRoots.append(newNode(aryIds[i]));
  }
  return m_aryRoots.length() > 0 ? 1 : 0;
}

// Takes two steps: from the device to the wires on its chosen side, then from each wire to the
// devices in its link list. That list can name the device itself, which is skipped. The ids
// returned are already entered in m_setInTree, so a second call for the same device would return
// none of them.
AcArray<AcDbObjectId> CValmoDevTree::newChildIds(AcDbObjectId id, int iDirection) {
  AcArray<AcDbObjectId> aryIds;
  AcArray<AcDbObjectId> aryWires = CValmoPortDef::getDevPortLinkDev(id, CString(sideKind(iDirection)));
  for (int i = 0; i < aryWires.length(); ++i) {
    CValmoDevPub wire;
    wire.readData(aryWires[i]);
    CStringArray aryHandles;
    if (!wire.m_propDef.getProp(CValmoPropDef::kPortLinkDevices, aryHandles)) continue;
    for (int k = 0; k < aryHandles.GetSize(); ++k) {
      AcDbObjectId idFar;
      if (!CValmoPub::HandleStrToObjectId(aryHandles[k], idFar) || !idFar.isValid() || idFar == id) continue;
      // A device reached again (a diamond, a ring) keeps the one node it has.
      if (!m_setInTree.insert(idFar).second) continue;
      aryIds.append(idFar);
    }
  }
  return aryIds;
}

int CValmoDevTree::buildTree(int iDirection) {
  if (m_aryRoots.length() == 0) return 0;
  m_setInTree.clear();
  // All roots are entered before the first is expanded. Otherwise a root reached from an earlier
  // root would get a second node as its child.
  for (int i = 0; i < m_aryRoots.length(); ++i) m_setInTree.insert(m_aryRoots[i]->getThisNodeObjId());
  for (int i = 0; i < m_aryRoots.length(); ++i)
    if (!buildTree(m_aryRoots[i], iDirection)) return 0;
  return 1;
}

// Expands one root with a stack of pending nodes. Only a null node or an invalid id gives 0; a
// device without new children just stays a leaf.
int CValmoDevTree::buildTree(CValmoDevNode*& pNode, int iDirection) {
  if (pNode == NULL || !pNode->getThisNodeObjId().isValid()) return 0;
  m_setInTree.insert(pNode->getThisNodeObjId());
  // Depth first in list order, without recursion: a long chain of devices needs no deep stack.
  AcArray<CValmoDevNode*> aryPending;
  aryPending.append(pNode);
  while (aryPending.length() > 0) {
    CValmoDevNode* pCur = aryPending.last();
    aryPending.removeLast();
    AcArray<AcDbObjectId> aryIds = newChildIds(pCur->getThisNodeObjId(), iDirection);
    if (aryIds.length() == 0 || !pCur->addChildNode(aryIds)) continue;
    AcArray<CValmoDevNode*> aryChildren;
    pCur->getAllChildNode(aryChildren);
    // Pushed last to first, so that the first child is taken next: children A, B, C are stacked as
    // C, B, A, and A's whole branch is built before B. This order also decides which parent gets a
    // device that several branches reach.
    for (int i = aryChildren.length() - 1; i >= 0; --i) aryPending.append(aryChildren[i]);
  }
  return 1;
}

// --- Grid places ---

int CValmoDevTree::initDevNodePos() {
  // Columns must come before rows, because setSymmetricRows knows a root by its column 0.
  m_iColumn = 0;
  if (!setTreeNodCol(m_aryRoots)) return 0;
  return setTreeNodeRow(m_aryRoots);
}

// Works level by level: the children of a whole column are gathered and become the next one.
// m_iColumn ends as the last column's index, not as a count: a chain of three devices gets columns
// 0, 1, 2 and leaves 2. The array is a copy, so replacing it leaves m_aryRoots alone.
int CValmoDevTree::setTreeNodCol(AcArray<CValmoDevNode*> aryNodes) {
  while (true) {
    AcArray<CValmoDevNode*> aryNext;
    for (int i = 0; i < aryNodes.length(); ++i) {
      aryNodes[i]->m_iCol = m_iColumn;
      aryNodes[i]->getAllChildNode(aryNext);
    }
    if (aryNext.length() == 0) return 1;
    ++m_iColumn;
    aryNodes = aryNext;
  }
}

// Places only the direct children, one column right of the node, whose own column must be set.
// Gives 0 when there are none, and leaves m_iColumn as it is.
int CValmoDevTree::setTreeNodCol(CValmoDevNode*& pNode) {
  AcArray<CValmoDevNode*> aryChildren;
  if (pNode == NULL || !pNode->getAllChildNode(aryChildren)) return 0;
  for (int i = 0; i < aryChildren.length(); ++i) aryChildren[i]->m_iCol = pNode->m_iCol + 1;
  return 1;
}

void CValmoDevTree::noteRow(int iRow) { m_iMaxRow = std::max(m_iMaxRow, iRow); }

int CValmoDevTree::setTreeNodeRow(AcArray<CValmoDevNode*> aryNodes) {
  int iRow = 0;
  m_iMaxRow = -1;
  // The row counter runs on from root to root, so each tree starts below the rows used by the one
  // before.
  for (int i = 0; i < aryNodes.length(); ++i) setTreeNodeRow(aryNodes[i], iRow, 0);
  // The count covers every row given, also a middle row beyond the counter.
  m_iRowNum = std::max(iRow, m_iMaxRow + 1);
  return 1;
}

int CValmoDevTree::setTreeNodeRow(CValmoDevNode* pNode, int& iRow, int iFlag) {
  if (m_iMode == VALMO_DEVTREE_MODE_SYMMETRIC) return setSymmetricRows(pNode, iRow, iFlag);
  return setBandRows(pNode, iRow);
}

// A parent shares the row of its first child, and every leaf takes a new row. With children A
// (leaves A1, A2) and B, starting at 0: A1 is 0, A2 is 1, A is 0, B is 2 and the parent is 0; the
// counter ends at 3.
int CValmoDevTree::setBandRows(CValmoDevNode* pNode, int& iRow) {
  AcArray<CValmoDevNode*> aryChildren;
  if (pNode == NULL || !pNode->getAllChildNode(aryChildren)) return 0;
  const int iStart = iRow;
  for (int i = 0; i < aryChildren.length(); ++i) {
    CValmoDevNode* pChild = aryChildren[i];
    // A child that has children is placed by its own call; a leaf falls through and takes the next
    // row.
    if (pChild->getChildeNodeHead() != NULL && setBandRows(pChild, iRow)) continue;
    pChild->m_iRow = iRow;
    noteRow(iRow++);
  }
  pNode->m_iRow = iStart;
  noteRow(iStart);
  return 1;
}

namespace {

bool hasChildren(const CValmoDevNode* pNode) {
  AcArray<CValmoDevNode*> aryChildren;
  return pNode->getAllChildNode(aryChildren) != 0;
}

}  // namespace

// Centres a parent on its children. With an even number of children a row is left free between the
// halves: four leaves from row 0 get 0, 1, 3, 4 and the parent gets 2. Three leaves get 0, 1, 2
// and the parent 1.
int CValmoDevTree::setSymmetricRows(CValmoDevNode* pNode, int& iRow, int iFlag) {
  AcArray<CValmoDevNode*> aryChildren;
  if (pNode == NULL || !pNode->getAllChildNode(aryChildren)) return 0;
  const int n = aryChildren.length();
  const int iStart = iRow;
  bool bAdjusted = false, bPassed = false;
  int iMiddle = -1;
  // The flag is set for a child after its parent's middle row. Such a node takes the current row
  // at once, and the counter steps back so that its children start beside it: at row 5 with a
  // single leaf, the counter goes to 4, then forward again, and the leaf also lies on 5.
  if (iFlag) {
    pNode->m_iRow = iStart;
    if (!hasChildren(aryChildren[0])) {
      --iRow;
    } else if (n > 1) {
      --iRow;
      bAdjusted = true;
    }
  }
  for (int i = 0, k = 2; i < n; ++i, k += 2) {
    CValmoDevNode* pChild = aryChildren[i];
    // As k is twice the child's position counted from 1, k == n marks the last child of the first
    // half: the second of four. An odd number of children has no such child.
    const bool bLastOfFirstHalf = n % 2 == 0 && k == n;
    if (hasChildren(pChild)) {
      setSymmetricRows(pChild, iRow, bPassed ? 1 : 0);
    } else if (bLastOfFirstHalf) {
      pChild->m_iRow = iRow;
      noteRow(iRow++);
    } else if (pChild->m_iRow < 0) {
      if (iFlag && !bAdjusted) ++iRow;
      pChild->m_iRow = iRow;
      noteRow(iRow++);
    }
    if (bLastOfFirstHalf) {
      // The counter now stands on the row kept for the parent; the step below moves the second
      // half past it.
      iMiddle = iRow;
      bPassed = true;
      if (!bAdjusted || iFlag) ++iRow;
    }
  }
  const int iFirst = aryChildren[0]->m_iRow, iLast = aryChildren[n - 1]->m_iRow;
  if (pNode->m_iCol == 0) {
    pNode->m_iRow = (iFirst + iLast) / 2;
  } else if (!iFlag) {
    // A parent the steps leave without a middle row sits between its first and last child.
    pNode->m_iRow = n == 1 ? iFirst : (n % 2 == 0 ? iMiddle : (iFirst + iLast) / 2);
  }
  noteRow(pNode->m_iRow);
  return 1;
}

// Starts pB at pA's row, or at iRow when pA has none. Its leaves without a row take the rows after
// that, and pB moves to the last one given: from row 2 with two such leaves, they get 3 and 4, pB
// gets 4 and the result is 5. Without children the result is pB's own row.
int CValmoDevTree::setTreeNodeRow(CValmoDevNode*& pA, CValmoDevNode*& pB, int iRow) {
  if (pA == NULL || pB == NULL) return 0;
  pB->m_iRow = pA->m_iRow >= 0 ? pA->m_iRow : iRow;
  AcArray<CValmoDevNode*> aryChildren;
  if (!pB->getAllChildNode(aryChildren)) return pB->m_iRow;
  int iGiven = pB->m_iRow;
  for (int i = 0; i < aryChildren.length(); ++i) {
    if (aryChildren[i]->m_iRow >= 0 || hasChildren(aryChildren[i])) continue;
    aryChildren[i]->m_iRow = ++iGiven;
  }
  pB->m_iRow = iGiven;
  return iGiven + 1;
}

// Follows the first child of each node down to a leaf, which becomes pBottom and gets row 0. The
// list holds the nodes passed from pStart on, without pBottom. When pStart has no child, the list
// is empty and both pointers are NULL.
AcArray<CValmoDevNode*> CValmoDevTree::getRightDownDevNod(CValmoDevNode* pStart, CValmoDevNode*& pBottom,
                                                          CValmoDevNode*& pBottomParent) {
  AcArray<CValmoDevNode*> aryPassed;
  pBottom = pBottomParent = NULL;
  if (pStart == NULL || pStart->getChildeNodeHead() == NULL || pStart->getChildeNodeHead()->node == NULL)
    return aryPassed;
  CValmoDevNode* pCur = pStart;
  while (pCur->getChildeNodeHead() != NULL && pCur->getChildeNodeHead()->node != NULL) {
    aryPassed.append(pCur);
    pBottomParent = pCur;
    pCur = pCur->getChildeNodeHead()->node;
  }
  pBottom = pCur;
  pBottom->m_iRow = 0;
  return aryPassed;
}

// Gives a row to one node per call: the first on the first-child path whose first child has a row,
// or else the leaf at its end. For a chain A, B, C without rows, repeated calls with row 4 set C,
// then B, then A. The returned list is always empty.
AcArray<CValmoDevNode*> CValmoDevTree::getFatherPath(CValmoDevNode* pNode, int iRow) {
  for (CValmoDevNode* pCur = pNode; pCur != NULL;) {
    const strucLinkNode* pFirst = pCur->getChildeNodeHead();
    if (pFirst == NULL || pFirst->node == NULL) {
      pCur->m_iRow = iRow;
      break;
    }
    if (pFirst->node->m_iRow >= 0) {
      pCur->m_iRow = pFirst->node->m_iRow;
      break;
    }
    pCur = pFirst->node;
  }
  return AcArray<CValmoDevNode*>();
}

int CValmoDevTree::reverseSinglePath() {
  AcArray<CValmoDevNode*> aryAll = getAllDevNod();
  const int n = aryAll.length();
  // Every list is taken apart first, so that each node ends in exactly one list and is freed once.
  for (int i = 0; i < n; ++i) {
    AcArray<CValmoDevNode*> aryHandedOn;
    aryAll[i]->releaseChildList(aryHandedOn);
    // Columns are mirrored: in a chain of three, the old root goes from 0 to 2 and the last device
    // becomes column 0.
    aryAll[i]->m_iCol = n - 1 - i;
  }
  for (int i = 0; i + 1 < n; ++i) {
    CValmoDevNode* pChild = aryAll[i];
    CValmoDevNode* pParent = aryAll[i + 1];
    const int iDone = i == 0 ? CValmoDevNode::exChangeParentAndChild(pChild, pParent)
                             : CValmoDevNode::buildParentAndChildRel(pParent, pChild);
    if (!iDone) return 0;
  }
  // Emptied without deleting: the old root now hangs below the new one, which is the last node of
  // the list.
  m_aryRoots.setLogicalLength(0);
  if (n == 0) return 0;
  aryAll[n - 1]->setParentNodeObjId(AcDbObjectId::kNull);
  m_aryRoots.append(aryAll[n - 1]);
  m_iColumn = n - 1;
  return 1;
}

// --- Queries ---

AcArray<CValmoDevNode*> CValmoDevTree::getAllDevNod() {
  // The array serves as its own queue: getAllChildNode appends to it while the loop runs, and the
  // length is read anew each time. The result is in breadth-first order, roots first;
  // reverseSinglePath relies on a parent coming before its child.
  AcArray<CValmoDevNode*> aryAll = m_aryRoots;
  for (int i = 0; i < aryAll.length(); ++i) aryAll[i]->getAllChildNode(aryAll);
  return aryAll;
}

// The array is a copy, but its nodes still belong to the tree and must not be deleted by the
// caller.
AcArray<CValmoDevNode*> CValmoDevTree::getAllDevNodHead() { return m_aryRoots; }
AcArray<CValmoDevNode*> CValmoDevTree::getAcArrDevNode() { return m_aryRoots; }

AcArray<CValmoDevNode*> CValmoDevTree::getRowDevNod(int iRow) {
  AcArray<CValmoDevNode*> aryAll = getAllDevNod(), aryRow;
  for (int i = 0; i < aryAll.length(); ++i)
    if (aryAll[i]->m_iRow == iRow) aryRow.append(aryAll[i]);
  return aryRow;
}

AcArray<CValmoDevNode*> CValmoDevTree::getColDevNod(int iCol) {
  AcArray<CValmoDevNode*> aryAll = getAllDevNod(), aryCol;
  for (int i = 0; i < aryAll.length(); ++i)
    if (aryAll[i]->m_iCol == iCol) aryCol.append(aryAll[i]);
  return aryCol;
}

// pNode is left untouched when no node has the id, so test the result before using it.
int CValmoDevTree::getNodeByObjId(AcDbObjectId id, CValmoDevNode*& pNode) {
  AcArray<CValmoDevNode*> aryAll = getAllDevNod();
  for (int i = 0; i < aryAll.length(); ++i) {
    if (aryAll[i]->getThisNodeObjId() != id) continue;
    pNode = aryAll[i];
    return 1;
  }
  return 0;
}

// The sizes are only ever raised, so the caller must set both before the call, for instance to 0;
// a larger starting value is kept as a minimum.
int CValmoDevTree::getMaxWidthAndHeightValueInTree(double& dWidth, double& dHeight) {
  AcArray<CValmoDevNode*> aryQueue = m_aryRoots;
  for (int i = 0; i < aryQueue.length(); ++i) {
    double w = 0.0, h = 0.0;
    if (!CValmoEnt::getWidthAndHeightFromBlkRef(aryQueue[i]->getThisNodeObjId(), w, h)) continue;
    dWidth = std::max(dWidth, w);
    dHeight = std::max(dHeight, h);
    aryQueue[i]->getAllChildNode(aryQueue);
  }
  return 1;
}
