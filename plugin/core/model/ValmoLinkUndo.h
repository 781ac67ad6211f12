// CValmoLinkUndo: what one link or unlink is about to change (link applications of the entities it touches, a wire
// end it moves), put back when one of its steps fails, so that a link is on both entities or on neither.
#pragma once

#include <adsdef.h>
#include <afx.h>
#include <dbid.h>
#include <gepnt3d.h>
#include <vector>

class CValmoLinkUndo {
 public:
  // Room for the four applications a link notes.
  CValmoLinkUndo() { m_apps.reserve(4); }
  CValmoLinkUndo(const CValmoLinkUndo&) = delete;
  CValmoLinkUndo& operator=(const CValmoLinkUndo&) = delete;
  ~CValmoLinkUndo();

  // Keeps the application's items on the entity as they are now (or that it has none).
  void noteApp(AcDbObjectId id, const CString& strApp);
  // The same for items the caller has just read (owned from here on; null for none).
  void noteItems(AcDbObjectId id, const CString& strApp, resbuf* pItems);
  // Moves the end of the wire nearer to ptRef onto ptNew, keeping where it was; false when it cannot move.
  bool moveWireEnd(const CString& strWire, AcGePoint3d ptNew, AcGePoint3d ptRef);
  // Puts back what was noted, latest first.
  void takeBack();

 private:
  struct Saved {
    AcDbObjectId id;
    CString strApp;
    resbuf* pItems;  // owned until written back
  };
  std::vector<Saved> m_apps;
  CString m_strWire;
  AcGePoint3d m_ptOld, m_ptNew;
};
