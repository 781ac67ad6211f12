// The host's own commands (LINE, MOVE, ZOOM, SAVE, ...): shared helpers and their registration.
#pragma once

#include <string>
#include <vector>
#include "accmd.h"
#include "dbents.h"

// Each table gives the host's commands of one area.
struct HostCommand {
  const char* name;
  AcRxFunctionPtr function;
  Adesk::Int32 flags = ACRX_CMD_MODAL;
};
extern const std::vector<HostCommand> kDrawCommands;
extern const std::vector<HostCommand> kEditCommands;
extern const std::vector<HostCommand> kFileCommands;
extern const std::vector<HostCommand> kLayerCommands;
extern const std::vector<HostCommand> kModifyCommands;
extern const std::vector<HostCommand> kOptionsCommands;
extern const std::vector<HostCommand> kSessionCommands;

// A point typed at the "Command: " prompt: a grip of a gripped object starts GRIP_STRETCH, any other point an
// implied window. False when the item is no point.
bool pfCommandPromptPoint(const std::string& item);

namespace hostcmd {

// A point in world coordinates: RTNORM, RTNONE (Enter), RTKWORD or RTCAN (the command is then cancelled).
int getPoint(const AcGePoint3d* base, const char* prompt, AcGePoint3d& point);
// The world point in the current UCS, and back: selection windows and typed text are in UCS.
AcGePoint3d ucsOf(const AcGePoint3d& world);
AcGePoint3d worldOf(const AcGePoint3d& ucs);
// Appends the entity to the working database's model space and closes it; with the drawing's current settings
// (layer, colour, ...) unless the entity has its own.
AcDbObjectId append(AcDbEntity* entity, bool currentSettings = true);
// Ends the command as cancelled when the status is RTCAN; true when it is.
bool cancelled(int status);
// "Select objects:" into ids: acedSSGet's status (RTCAN has cancelled the command). Objects on locked layers are
// refused, as every command that changes what it selects refuses them, unless the command only reads them.
int selectIds(std::vector<AcDbObjectId>& ids, bool rejectLocked = true);
// QSAVE: saves the drawing under its name, or asks for one; true when it was saved.
bool quickSave();

}  // namespace hostcmd
