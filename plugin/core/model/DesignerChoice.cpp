// The designer's current choices.
#include "DesignerChoice.h"

int g_iCmdSelect = 0;
CString g_strCurBlkName;
