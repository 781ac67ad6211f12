// CValmoRbList: owns one resbuf chain (an entity list, an extended-data item chain or a built list) and reaches
// its nodes by group code and occurrence; the chain is released exactly once.
#pragma once

#include <acarray.h>
#include <adsdef.h>
#include <afx.h>
#include <dbid.h>
#include <gepnt2d.h>
#include <gepnt3d.h>
#include "KorvelExport.h"

// Occurrences (n) count from 1; value access answers RTNORM or RTERROR.
class KORVEL_API CValmoRbList {
 public:
  CValmoRbList();
  CValmoRbList(resbuf* pChain);
  CValmoRbList(const ads_name ent);
  CValmoRbList(const AcDbObjectId& id);
  // An item (1010 . point) for every point; empty when one cannot be built.
  CValmoRbList(const AcArray<AcGePoint3d>& pts);
  CValmoRbList(const CValmoRbList& other);
  virtual ~CValmoRbList();

  CValmoRbList& operator=(const CValmoRbList& other);
  CValmoRbList& operator=(resbuf* pChain);
  void SetListData(resbuf* pChain);
  void SetEnt(const ads_name ent);
  void RemoveAll();

  resbuf* GetData() const { return m_pHead; }
  int GetLength() const;
  int IsEmpty() const { return m_pHead == NULL ? 1 : 0; }
  resbuf* GetLastNode() const;
  // Same data types and values node by node; group codes themselves are not compared.
  int operator==(const CValmoRbList& other) const;

  // The list takes ownership of an added chain.
  void Append(resbuf* pChain);
  // Moves other's nodes to the end of this list; other is left empty.
  void Append(CValmoRbList& other);
  // n = 0: before the first node; n < 0: after the last; n > 0: before the n-th node of code, else at the end.
  void Insert(resbuf* pChain, int code, int n);
  void AddHead(resbuf* pChain);
  void Insert(const CValmoRbList& other, int code, int n);

  // Unlinked nodes belong to the caller.
  resbuf* Detach(resbuf* pNode);
  resbuf* DetachList(resbuf* pFirst, resbuf* pTo);
  resbuf* DetachHead();
  resbuf* DetachTail();
  void Remove(resbuf* pNode);
  void RemoveHead();
  void RemoveTail();
  int Remove(int code, int n);
  int Remove(int startCode, int endCode, int startIndex, int endIndex);

  resbuf* GetNode(int code, int n);
  resbuf* GetNextNode(int code);
  // The first node inside a bracketed (RTLB ... RTLE) list and its closing RTLE; 1 when one was found.
  int GetFirstList(resbuf*& pStart, resbuf*& pEnd);
  int GetNextList(resbuf*& pStart, resbuf*& pEnd);
  int GetListNumber();

  int SetNodeValue(int code, int value, int n);
  int SetNodeValue(int code, double value, int n);
  int SetNodeValue(int code, const double pt[3], int n);
  int SetNodeValue(int code, const AcGePoint3d& pt, int n);
  int SetNodeValue(int code, const AcGePoint2d& pt, int n);
  int SetNodeValue(int code, const ads_name name, int n);
  int SetNodeValue(int code, const char* text, int n);
  int GetNodeValue(int code, int& value, int n);
  int GetNodeValue(int code, double& value, int n);
  int GetNodeValue(int code, double (&pt)[3], int n);
  int GetNodeValue(int code, AcGePoint3d& pt, int n);
  int GetNodeValue(int code, AcGePoint2d& pt, int n);
  int GetNodeValue(int code, ads_name& name, int n);
  int GetNodeValue(int code, CString& text, int n);

  static int DxfCodeToDataType(int code);
  // A copy of one node by its data type (its next is null); null for a type that holds no copyable value.
  static resbuf* CopyRbNode(const resbuf* pNode);
  static resbuf* CopyRbList(const resbuf* pChain);
  static void SetRbString(resbuf* pNode, const char* text);

 private:
  static resbuf* GetLastNode(const resbuf* pChain);
  void TakeChain(resbuf* pChain);
  resbuf* FindPrev(const resbuf* pNode) const;
  resbuf* FindList(resbuf* pFrom, resbuf*& pStart, resbuf*& pEnd);
  // The n-th node of code when the code's data type is one of the accepted ones; else null.
  resbuf* NodeOfType(int code, int n, int type1, int type2);
  // Checks the code's data type, then fills the n-th node of code, or a new one appended at the end.
  template <typename Fill>
  int SetValue(int code, int n, int type1, int type2, Fill fill);

  resbuf* m_pHead;
  resbuf* m_pLast;
  resbuf* m_pCur;
};
