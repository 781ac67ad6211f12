// The commands listed in the design database's table S_Command: each row naming a block becomes a command of the
// row's group, all served by one handler that places the row's block as a palette click would.
#pragma once

#include <afxcoll.h>

#include <accmd.h>

// The table's capacity: the filled entries form a prefix.
const int VALMO_DB_CMD_COUNT = 256;
// The group of rows that name none.
const char VALMO_DB_CMD_GROUP[] = "Valmo";
// The reading buffer of each text: a longer name, block or group skips its row.
const int VALMO_DB_CMD_TEXT_SIZE = 64;
const char VALMO_DB_CMD_QUERY[] = "select [name],[BlockName],[GroupName] from S_Command";
// The name of a toolbar separator row.
const char VALMO_DB_CMD_SEPARATOR[] = "--";

struct DbCmdEntry {
  char group[VALMO_DB_CMD_TEXT_SIZE];
  char name[VALMO_DB_CMD_TEXT_SIZE];
  AcRxFunctionPtr handler;
};

extern DbCmdEntry g_dbCmdTable[VALMO_DB_CMD_COUNT];
// Command name to block name, as read.
extern CMapStringToString g_cmdBlockMap;

// Points Hollis at the database under Sabrin's folder (it stays in force for Korvel) and reads the table.
void readDbCommands();
// Reads the commands from the database Hollis is pointed at, in place of those read before.
void readDbCommandRows();
// The block of the command: its name as the host reports it matched exactly first, then without regard to case
// (the host may report a name in another case than the table's).
bool findDbCommandBlock(const char* name, CString& block);
// Registers the filled entries, each in its group.
void registerDbCommands();
void dbCommandHandler();
// Removes the groups of the database commands and the fixed group, and forgets what was read.
void removeCommands();
