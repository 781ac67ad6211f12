// The host's objects of which a process has one, as the stand-ins reach them: the editor, the dynamic linker
// (acrxDynamicLinker) and the transaction manager (actrTransactionManager).
#pragma once

#include "pfapi.h"

class AcEditor;
class AcRxDynamicLinker;
class AcTransactionManager;

// The editor object, which the system registry holds under ACED_EDITOR_OBJ.
PF_API AcEditor* pfEditor();
PF_API AcRxDynamicLinker* pfDynamicLinker();
PF_API AcTransactionManager* pfTransactionManager();
