// The wire menu and the command "bjdx": the selected system entities that are wires go to the edit-wire
// dialog, which is opened for the last selected entity.
#include "AcEdContextMenu.h"

#include <acutads.h>
#include <dbobjptr.h>
#include <dbpl.h>

#include "DlgBjdx.h"
#include "ValmoDevKeys.h"
#include "ValmoDevPub.h"
#include "ValmoEnt.h"
#include "ValmoModuleRes.h"

CAcEdContextMenu::CAcEdContextMenu() : m_pMenu(new CMenu), m_hSubMenu(NULL) {
  // LoadMenu looks the menu up in the resource module that is current, so this object has to exist
  // before that line and live past it.
  CValmoModuleRes resources;
  m_pMenu->LoadMenu(IDR_WIRE_MENU);
}

CAcEdContextMenu::~CAcEdContextMenu() { delete m_pMenu; }

void* CAcEdContextMenu::getMenuContext(const AcRxClass*, const AcDbObjectIdArray&) {
  CMenu* pSub = m_pMenu->GetSubMenu(0);
  // The address returned below points into this object, so the handle stays readable after the
  // call; the popup itself still belongs to m_pMenu.
  m_hSubMenu = pSub != NULL ? pSub->m_hMenu : NULL;
  return &m_hSubMenu;
}

void CAcEdContextMenu::onCommand(Adesk::UInt32 cmdIndex) {
  CValmoModuleRes resources;
  CString text;
  m_pMenu->GetMenuString(UINT(cmdIndex), text, MF_BYCOMMAND);
  // The command is recognised by the item's text, not by its number: an index that matches no such
  // item only posts the prompt.
  if (text == VALMO_WIRE_EDIT_TEXT) {
    acutPrintf(VALMO_BJDX_ECHO);
    valmoBjdx();
  }
  acedPostCommandPrompt();
}

void CAcEdContextMenu::OnUpdateMenu() {}

namespace {

bool isWire(const AcDbObjectId& id) {
  AcDbEntityPointer pEnt(id, AcDb::kForRead);
  return pEnt.openStatus() == Acad::eOk && ::isWire(pEnt.object());
}

}  // namespace

void valmoBjdx() {
  CValmoModuleRes resources;
  const AcArray<AcDbObjectId> selected = CValmoEnt::getPreviousSS(CValmoDevKeys::kValmo);
  AcArray<AcDbObjectId> wires;
  for (int i = 0; i < selected.length(); ++i)
    if (isWire(selected[i])) wires.append(selected[i]);
  // A wire in the list also proves that the selection is not empty, which last() below needs.
  if (wires.isEmpty()) return;
  CDlgBjdx dialog(selected.last(), NULL);
  dialog.m_ids = wires;
  dialog.DoModal();
}
