// The command, command type, user and power tables of the design database: their descriptors and records. The
// toolbar builder reads all four; the command plug-in and the wire type dialog read or change the command table.
#pragma once

#include <TwTableDesc.h>

#include "KorvelExport.h"

extern KORVEL_API const Tw_Table_Desc g_CommandDesc;    // S_Command
extern KORVEL_API const Tw_Table_Desc g_CmdTypeDesc;    // S_CmdType, in ascending ID
extern KORVEL_API const Tw_Table_Desc g_UserDesc;       // S_User, in ascending ID
extern KORVEL_API const Tw_Table_Desc g_UserPowerDesc;  // S_UserPower

// A command's Name that stands for a separator on its toolbar.
#define TW_CMD_SEPARATOR "--"
// A command whose GroupNo is this or more has no button.
const int TW_CMD_NO_BUTTON_GROUPNO = 1000;

// Records are the fields end to end, as the descriptors lay them out; a new record is all zero.
#pragma pack(push, 1)

struct KORVEL_API tagTwCommand {
  tagTwCommand();
  int ID;
  char Name[32];
  int CmdTypeID;
  int PowerID;
  int GroupNo;
  char Description[128];
  char IconFileName[32];
};

struct KORVEL_API tagTwCmdType {
  tagTwCmdType();
  int ID;
  char CmdType[32];
};

struct KORVEL_API tagTwUser {
  tagTwUser();
  int ID;
  char Name[32];
  char Password[32];
  int PowerID;
  char Description[64];
  char ErrorListTable[64];
};

struct KORVEL_API tagTwUserPower {
  tagTwUserPower();
  int ID;
  char PowerName[32];
  char Description[64];
};

#pragma pack(pop)
