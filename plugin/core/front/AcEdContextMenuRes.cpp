// The wire menu as the resource script holds it: a popup "导线" with the item "编辑导线".
#include <pfresource.h>

#include "AcEdContextMenu.h"

namespace {

const PfResourceTable kWireMenuResources = {
    {},
    {},
    {},
    {{IDR_WIRE_MENU,
      {{MF_POPUP | MF_END, 0, VALMO_WIRE_MENU_TEXT}, {MF_STRING | MF_END, ID_WIRE_EDIT, VALMO_WIRE_EDIT_TEXT}}}}};

}  // namespace

PF_RESOURCES(kWireMenuResources);
