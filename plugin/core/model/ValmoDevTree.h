// CValmoDevTree: the forest of device trees a system diagram is drawn from: roots collected from picked plan
// devices, children followed along the port links of one side, each node given a grid column (its level) and row.
#pragma once

#include <set>

#include <acarray.h>
#include <dbid.h>

#include "KorvelExport.h"
#include "ValmoDevNode.h"

// The side the links are followed on: the port kind texts "0" (inputs) and "1" (outputs).
const int VALMO_DEVTREE_INPUT_SIDE = 0;
const int VALMO_DEVTREE_OUTPUT_SIDE = 1;

// The layout modes: 0 the parent-link chain, then the mode dialog's "向上", "对称" and "调整最后一列".
const int VALMO_DEVTREE_MODE_CHAIN = 0;
const int VALMO_DEVTREE_MODE_UP = 1;
const int VALMO_DEVTREE_MODE_SYMMETRIC = 2;
const int VALMO_DEVTREE_MODE_LASTCOL = 3;

class KORVEL_API CValmoDevTree {
 public:
  CValmoDevTree();
  // Frees every node once, through its root.
  ~CValmoDevTree();
  CValmoDevTree(const CValmoDevTree&) = delete;
  CValmoDevTree& operator=(const CValmoDevTree&) = delete;

  // A picked device becomes a root; a picked wire gives the devices at its ends of the side that have nothing
  // linked at their inputs. 1 when there are roots.
  int getNodeCollect(AcDbObjectId id, int iDirection);
  // Every id with nothing linked at its input ports becomes a root (each device once); 1 when there are roots.
  int getNoParentNodeCollect(AcArray<AcDbObjectId> aryIds);

  // Builds every root in order, each plan device made one node at most; 0 without roots or at the first failure.
  int buildTree(int iDirection);
  // The node's subtree, following the links of the side; 0 for a null node or one without a valid id.
  int buildTree(CValmoDevNode*& pNode, int iDirection);

  // Columns by level, then rows by the layout mode.
  int initDevNodePos();
  // The breadth-first list made one chain, from the last node (the farthest upstream) to the first.
  int reverseSinglePath();

  // --- Queries (breadth-first: the roots, then the children of each listed node in turn) ---
  AcArray<CValmoDevNode*> getAllDevNod();
  AcArray<CValmoDevNode*> getAllDevNodHead();
  AcArray<CValmoDevNode*> getAcArrDevNode();
  AcArray<CValmoDevNode*> getRowDevNod(int iRow);
  AcArray<CValmoDevNode*> getColDevNod(int iCol);
  int getNodeByObjId(AcDbObjectId id, CValmoDevNode*& pNode);
  // Raises the values to the largest plan-block extents of the nodes (a node that cannot be measured is passed
  // over with its subtree); the caller starts them at 0.
  int getMaxWidthAndHeightValueInTree(double& dWidth, double& dHeight);

  // --- Members, in order ---
  AcArray<CValmoDevNode*> m_aryRoots;
  int m_iRowNum;  // after layout: the rows used
  int m_iColumn;  // after layout: the deepest level
  int m_iMode;    // the layout mode, set before building

 private:
  int setTreeNodCol(AcArray<CValmoDevNode*> aryNodes);
  int setTreeNodCol(CValmoDevNode*& pNode);
  int setTreeNodeRow(AcArray<CValmoDevNode*> aryNodes);
  int setTreeNodeRow(CValmoDevNode* pNode, int& iRow, int iFlag);
  int setTreeNodeRow(CValmoDevNode*& pA, CValmoDevNode*& pB, int iRow);
  AcArray<CValmoDevNode*> getRightDownDevNod(CValmoDevNode* pStart, CValmoDevNode*& pBottom,
                                             CValmoDevNode*& pBottomParent);
  AcArray<CValmoDevNode*> getFatherPath(CValmoDevNode* pNode, int iRow);

  // Modes 0, 1 and 3: one row per leaf, a parent on its first leaf's row.
  int setBandRows(CValmoDevNode* pNode, int& iRow);
  // Mode 2: the parent between its children.
  int setSymmetricRows(CValmoDevNode* pNode, int& iRow, int iFlag);
  void noteRow(int iRow);
  // The ids of the devices at the far ends of the node's wires on the side, each not yet in the tree.
  AcArray<AcDbObjectId> newChildIds(AcDbObjectId id, int iDirection);

  int m_iMaxRow;                       // the highest row given by the layout
  std::set<AcDbObjectId> m_setInTree;  // the plan devices that have a node
};
