// CValmoDevNode: one plan device in a system diagram's device tree, with its ordered children (strucLinkNode items),
// the block placed for it in the diagram and its grid place.
#pragma once

#include <acarray.h>
#include <dbid.h>

#include "KorvelExport.h"

class CValmoDevNode;

// One item of a child list; a new item has both fields null.
struct KORVEL_API strucLinkNode {
  CValmoDevNode* node;
  strucLinkNode* next;
  strucLinkNode() : node(NULL), next(NULL) {}
};

class KORVEL_API CValmoDevNode {
 public:
  CValmoDevNode();
  // Destroys the child list and, through it, the whole subtree (without recursing, so deep chains are safe).
  ~CValmoDevNode();
  CValmoDevNode(const CValmoDevNode&) = delete;
  CValmoDevNode& operator=(const CValmoDevNode&) = delete;

  AcDbObjectId getThisNodeObjId() const;
  void setThisNodeObjId(AcDbObjectId id);
  AcDbObjectId getParentNodeObjId() const;
  void setParentNodeObjId(AcDbObjectId id);

  strucLinkNode* getChildeNodeHead() const;
  int getChildNodeNum() const;
  // The last item; an empty list first gets an empty item as its head.
  strucLinkNode* getChildNodeTrail();

  // A new child node for the id, appended: 0 for an id that is not valid or is the node's own.
  int addChildNode(AcDbObjectId id);
  // The ids in order, stopping at the first refusal with 0 (those added stay).
  int addChildNode(AcArray<AcDbObjectId> aryIds);
  // Appends the children in list order (items without a node passed over); 0 when there are none.
  int getAllChildNode(AcArray<CValmoDevNode*>& aryNodes) const;

  // child becomes the only child of parent's first item; child's own child list is emptied (its children are not
  // destroyed: the caller hands them on).
  static int exChangeParentAndChild(CValmoDevNode*& child, CValmoDevNode*& parent);
  // child takes parent's first item (the item made when parent has none).
  static int buildParentAndChildRel(CValmoDevNode*& parent, CValmoDevNode*& child);

  // Frees the list items and hands their nodes to the caller, who then owns them.
  void releaseChildList(AcArray<CValmoDevNode*>& aryNodes);
  // Appends an existing node as the last child; the node owns it from then on.
  int appendChildNode(CValmoDevNode* pChild);

  // --- Members, in order ---
  AcDbObjectId m_idThis;
  AcDbObjectId m_idParent;
  strucLinkNode* m_pChildHead;
  AcDbObjectId m_idSysBlk;  // the block placed for the node in the system diagram
  int m_iRow;
  int m_iCol;
};
