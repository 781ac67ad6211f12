// The device tree's nodes: child lists, and the two relinks by which a path is turned around.
#include "ValmoDevNode.h"

// Builds and tears down a tree of device nodes, each holding its children in a singly linked list
// of small items. A node owns both the items and the child nodes, so children must come from new
// and hang in one list only. The head item may be empty: readers skip it and the append methods
// fill it first.
CValmoDevNode::CValmoDevNode() : m_pChildHead(NULL), m_iRow(-1), m_iCol(-1) {}

// Deletes the subtree without recursion: each node gives its children to the pending array before
// it is deleted, so its own destructor finds no list. With A over B over C, deleting A queues B,
// then B queues C and is deleted, then C.
CValmoDevNode::~CValmoDevNode() {
  AcArray<CValmoDevNode*> aryPending;
  releaseChildList(aryPending);
  while (aryPending.length() > 0) {
    CValmoDevNode* pNode = aryPending.last();
    aryPending.removeLast();
    if (pNode == NULL) continue;
    pNode->releaseChildList(aryPending);
    delete pNode;
  }
}

AcDbObjectId CValmoDevNode::getThisNodeObjId() const { return m_idThis; }
void CValmoDevNode::setThisNodeObjId(AcDbObjectId id) { m_idThis = id; }
AcDbObjectId CValmoDevNode::getParentNodeObjId() const { return m_idParent; }
void CValmoDevNode::setParentNodeObjId(AcDbObjectId id) { m_idParent = id; }

strucLinkNode* CValmoDevNode::getChildeNodeHead() const { return m_pChildHead; }

// Counts items, not nodes: an empty head item counts as 1.
int CValmoDevNode::getChildNodeNum() const {
  int iNum = 0;
  for (const strucLinkNode* p = m_pChildHead; p != NULL; p = p->next) ++iNum;
  return iNum;
}

// Never returns null, at the price of creating an empty head item; test the head first when the
// list should stay untouched.
strucLinkNode* CValmoDevNode::getChildNodeTrail() {
  if (m_pChildHead == NULL) m_pChildHead = new strucLinkNode;
  strucLinkNode* p = m_pChildHead;
  while (p->next != NULL) p = p->next;
  return p;
}

// On success the list owns pChild; its parent id is left for the caller to set.
int CValmoDevNode::appendChildNode(CValmoDevNode* pChild) {
  if (pChild == NULL) return 0;
  strucLinkNode* pItem = m_pChildHead != NULL ? getChildNodeTrail() : NULL;
  // An empty head item (left by getChildNodeTrail) takes the child itself.
  if (pItem != NULL && pItem->node == NULL && pItem == m_pChildHead) {
    pItem->node = pChild;
    return 1;
  }
  strucLinkNode* pNew = new strucLinkNode;
  pNew->node = pChild;
  if (pItem == NULL)
    m_pChildHead = pNew;
  else
    pItem->next = pNew;
  return 1;
}

int CValmoDevNode::addChildNode(AcDbObjectId id) {
  if (!id.isValid() || id == m_idThis) return 0;
  CValmoDevNode* pChild = new CValmoDevNode;
  pChild->setThisNodeObjId(id);
  pChild->setParentNodeObjId(m_idThis);
  return appendChildNode(pChild);
}

// Stops at the first invalid id or the node's own, keeping the children already added: A, null, B
// adds A alone and returns 0.
int CValmoDevNode::addChildNode(AcArray<AcDbObjectId> aryIds) {
  // The list's end is found once, so a node of many children is filled in one pass.
  strucLinkNode* pTail = m_pChildHead != NULL ? getChildNodeTrail() : NULL;
  for (int i = 0; i < aryIds.length(); ++i) {
    if (!aryIds[i].isValid() || aryIds[i] == m_idThis) return 0;
    CValmoDevNode* pChild = new CValmoDevNode;
    pChild->setThisNodeObjId(aryIds[i]);
    pChild->setParentNodeObjId(m_idThis);
    if (pTail != NULL && pTail->node == NULL && pTail == m_pChildHead) {
      pTail->node = pChild;
      continue;
    }
    strucLinkNode* pNew = new strucLinkNode;
    pNew->node = pChild;
    if (pTail == NULL)
      m_pChildHead = pNew;
    else
      pTail->next = pNew;
    pTail = pNew;
  }
  return 1;
}

// Appends to aryNodes without clearing it.
int CValmoDevNode::getAllChildNode(AcArray<CValmoDevNode*>& aryNodes) const {
  int iFound = 0;
  for (const strucLinkNode* p = m_pChildHead; p != NULL; p = p->next) {
    if (p->node == NULL) continue;
    aryNodes.append(p->node);
    ++iFound;
  }
  return iFound > 0 ? 1 : 0;
}

// Frees the items but not the child nodes, which pass to the caller through aryNodes.
void CValmoDevNode::releaseChildList(AcArray<CValmoDevNode*>& aryNodes) {
  strucLinkNode* p = m_pChildHead;
  m_pChildHead = NULL;
  while (p != NULL) {
    strucLinkNode* pNext = p->next;
    if (p->node != NULL) aryNodes.append(p->node);
    delete p;
    p = pNext;
  }
}

namespace {

// child into parent's first item, the item made when parent has none.
int putIntoFirstItem(CValmoDevNode* pParent, CValmoDevNode* pChild) {
  if (pParent == NULL || pChild == NULL) return 0;
  // Unlike appendChildNode, this sets the parent id too.
  pChild->setParentNodeObjId(pParent->getThisNodeObjId());
  if (pParent->m_pChildHead == NULL) pParent->m_pChildHead = new strucLinkNode;
  pParent->m_pChildHead->node = pChild;
  return 1;
}

}  // namespace

int CValmoDevNode::exChangeParentAndChild(CValmoDevNode*& child, CValmoDevNode*& parent) {
  if (child == NULL || parent == NULL) return 0;
  AcArray<CValmoDevNode*> aryHandedOn;
  child->releaseChildList(aryHandedOn);
  return putIntoFirstItem(parent, child);
}

// The child keeps its own child list here.
int CValmoDevNode::buildParentAndChildRel(CValmoDevNode*& parent, CValmoDevNode*& child) {
  return putIntoFirstItem(parent, child);
}
