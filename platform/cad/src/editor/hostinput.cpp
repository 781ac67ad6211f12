// The host's part in the editor's input, as the host wing registers it.
#include "editor/hostinput.h"

namespace {

struct HostInput {
  PfFocusReturn focusReturn = nullptr;
  PfCursorMove cursorMove = nullptr;
};

HostInput& hostInput() {
  static HostInput input;
  return input;
}

}  // namespace

void pfSetHostInput(PfFocusReturn focusReturn, PfCursorMove cursorMove) {
  hostInput().focusReturn = focusReturn;
  hostInput().cursorMove = cursorMove;
}

void pfReturnFocus() {
  if (hostInput().focusReturn != nullptr) hostInput().focusReturn();
}

void pfMoveCursor(const AcGePoint3d& world) {
  if (hostInput().cursorMove != nullptr) hostInput().cursorMove(world);
}
