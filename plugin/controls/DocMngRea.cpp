// CDocMngRea: joining and leaving the document manager, and the module's one instance.
#include "DocMngRea.h"

ACRX_NO_CONS_DEFINE_MEMBERS(CDocMngRea, AcApDocManagerReactor)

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
