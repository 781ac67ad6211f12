// CDocMngRea: the document-manager reactor of the block pickers. It keeps, per open drawing, the pickers shown for
// it, so that the windows holding them close with the drawing; its one instance lives while the module is mapped.
#pragma once

#include <afxtempl.h>
#include <afxwin.h>

#include <acarray.h>
#include <acdocman.h>

#include "KorvelExport.h"

class KORVEL_API CDocMngRea : public AcApDocManagerReactor {
 public:
  ACRX_DECLARE_MEMBERS(CDocMngRea);

  // With addNow set, joins the document manager at once when there is one.
  explicit CDocMngRea(int addNow);
  // Leaves the document manager: a reactor left behind would be called after its module is unmapped.
  ~CDocMngRea() override;
  CDocMngRea(const CDocMngRea&) = delete;
  CDocMngRea& operator=(const CDocMngRea&) = delete;

  // Joins the document manager; nothing when joined already or when there is no manager.
  virtual void Attach();
  virtual void Detach();
  virtual AcApDocManager* Subject() const;
  virtual BOOL IsAttached() const;

  // Closes the windows that hold the pickers of the drawing that goes.
  void documentToBeDestroyed(AcApDocument* pDoc) override;

  // Registers a picker that has a window for the drawing (once); 0 for a picker without a window.
  int addView(AcApDocument* pDoc, CWnd* pView);
  // 0 for a null picker; a picker not registered changes nothing.
  int removeView(AcApDocument* pDoc, CWnd* pView);

 private:
  // The pickers of each drawing (MFC's default table of 17 buckets, blocks of 10).
  CMap<AcApDocument*, AcApDocument*, AcArray<CWnd*>, AcArray<CWnd*>&> m_mapDocViews;
  BOOL m_bAttached;
};

extern KORVEL_API CDocMngRea g_DocMngRea;
