// CDocMngRea: joining and leaving the document manager, and the module's one instance.
#include "DocMngRea.h"

#include <dbxEntryPoint.h>

ACRX_NO_CONS_DEFINE_MEMBERS(CDocMngRea, AcApDocManagerReactor)
// The class joins the host's class tree at start-up and leaves it at unload, with the module's other classes.
ACDB_REGISTER_OBJECT_ENTRY_AUTO(CDocMngRea)

// Built when the module is mapped, before the host initialises it, so that pickers are closed in every drawing.
CDocMngRea g_DocMngRea(1);

CDocMngRea::CDocMngRea(int addNow) : m_bAttached(FALSE) {
  if (addNow && acDocManager != nullptr) Attach();
}

CDocMngRea::~CDocMngRea() { Detach(); }

void CDocMngRea::Attach() {
  if (m_bAttached) return;
  AcApDocManager* manager = Subject();
  if (manager == nullptr) return;
  manager->addReactor(this);
  m_bAttached = TRUE;
}

void CDocMngRea::Detach() {
  if (!m_bAttached) return;
  if (AcApDocManager* manager = Subject()) manager->removeReactor(this);
  m_bAttached = FALSE;
}

AcApDocManager* CDocMngRea::Subject() const { return acDocManager; }

BOOL CDocMngRea::IsAttached() const { return m_bAttached; }

int CDocMngRea::addView(AcApDocument* pDoc, CWnd* pView) {
  if (pView == NULL || pView->GetSafeHwnd() == NULL) return 0;
  AcArray<CWnd*>& views = m_mapDocViews[pDoc];
  if (!views.contains(pView)) views.append(pView);
  return 1;
}

int CDocMngRea::removeView(AcApDocument* pDoc, CWnd* pView) {
  if (pView == NULL) return 0;
  auto* pPair = m_mapDocViews.PLookup(pDoc);
  if (pPair == NULL) return 1;
  pPair->value.remove(pView);
  if (pPair->value.isEmpty()) m_mapDocViews.RemoveKey(pDoc);
  return 1;
}

void CDocMngRea::documentToBeDestroyed(AcApDocument* pDoc) {
  auto* pPair = m_mapDocViews.PLookup(pDoc);
  if (pPair == NULL) return;
  // Destroying a window unregisters its pickers, and may destroy other pickers of the list with it: walk a copy and
  // touch only pickers that are still registered.
  const AcArray<CWnd*> views = pPair->value;
  for (int i = 0; i < views.length(); ++i) {
    auto* pLive = m_mapDocViews.PLookup(pDoc);
    if (pLive == NULL || !pLive->value.contains(views[i])) continue;
    CWnd* pView = views[i];
    if (pView->GetSafeHwnd() == NULL) continue;
    CWnd* pHolder = pView->GetOwner();
    if (pHolder != NULL && pHolder->GetSafeHwnd() != NULL) pHolder->DestroyWindow();
  }
  // The drawing's address may be given to the next one opened.
  m_mapDocViews.RemoveKey(pDoc);
}
