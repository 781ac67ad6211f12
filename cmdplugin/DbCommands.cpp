// Reading S_Command: rows are taken in the order the database gives them until the table is full. A text that
// does not fit the reading buffer skips its row: cut, it would name another command or block.
#include "DbCommands.h"

#include <afxwin.h>

#include <acdocman.h>
#include <aced.h>
#include <acutads.h>

#include <cstring>
#include <memory>
#include <vector>

#include "CodeTables.h"
#include "FixedCommands.h"
#include "PaletteGlue.h"
#include "ValmoDataBase.h"
#include "ValmoPub.h"

DbCmdEntry g_dbCmdTable[VALMO_DB_CMD_COUNT] = {};
CMapStringToString g_cmdBlockMap;

namespace {

const char kNoDatabase[] = "读取命令，块名时，连接数据出错!";
// Column indexes: a base-table query reports its bookmark first.
const int kNameColumn = 1;
const int kBlockColumn = 2;
const int kGroupColumn = 3;

int filledEntries() {
  int count = 0;
  while (count < VALMO_DB_CMD_COUNT && g_dbCmdTable[count].handler != NULL) ++count;
  return count;
}

void clearTable() {
  for (DbCmdEntry& entry : g_dbCmdTable) entry = DbCmdEntry();
  g_cmdBlockMap.RemoveAll();
}

// The column's text when it is whole and shorter than the reading buffer; false when it is not (or there is no such
// column).
bool readColumn(const CValmoOleRowset& rowset, int index, CString& text) {
  const int size = rowset.GetColumnStringSize(index);
  if (size <= 0 || (rowset.m_pStatus != NULL && rowset.m_pStatus[index] == DBSTATUS_S_TRUNCATED)) return false;
  std::vector<char> buffer(size_t(size) + 1, '\0');
  rowset.GetColumnString(index, buffer.data());
  if (std::strlen(buffer.data()) >= size_t(VALMO_DB_CMD_TEXT_SIZE)) return false;
  text = buffer.data();
  return true;
}

struct DbCmdRow {
  CString name, block, group;
};

// The row as a command, or false when it is none: a separator, no block, no name or a text too long.
bool readRow(const CValmoOleRowset& rowset, DbCmdRow& row) {
  if (!readColumn(rowset, kNameColumn, row.name) || row.name.IsEmpty() || row.name == VALMO_DB_CMD_SEPARATOR)
    return false;
  if (!readColumn(rowset, kBlockColumn, row.block) || row.block.IsEmpty()) return false;
  if (!readColumn(rowset, kGroupColumn, row.group)) return false;
  if (row.group.IsEmpty()) row.group = VALMO_DB_CMD_GROUP;
  return true;
}

void addEntry(int at, const DbCmdRow& row) {
  g_cmdBlockMap.SetAt(row.name, row.block);
  DbCmdEntry& entry = g_dbCmdTable[at];
  std::strcpy(entry.group, row.group);
  std::strcpy(entry.name, row.name);
  entry.handler = dbCommandHandler;
}

}  // namespace

void readDbCommands() {
  setDataBasePara(CValmoPub::GetModulePath(AfxGetInstanceHandle()) + TW_DATABASE_FILE);
  readDbCommandRows();
}

void readDbCommandRows() {
  clearTable();
  std::unique_ptr<CValmoDataBase> pDb(CValmoDataBase::GetDatabaseAccessor());
  if (!pDb) {
    // Hollis has shown why; this goes where the designer reads what start-up did.
    acutPrintf("\n%s", kNoDatabase);
    OutputDebugString(kNoDatabase);
    return;
  }
  CValmoOleRowset rowset;
  if (FAILED(pDb->m_db.QueryRowset(VALMO_DB_CMD_QUERY, &rowset, 0, 0, NULL, NULL, NULL))) return;
  int filled = 0;
  for (HRESULT hr = rowset.MoveFirst(1); hr == 0 && filled < VALMO_DB_CMD_COUNT; hr = rowset.MoveNext(1)) {
    DbCmdRow row;
    if (readRow(rowset, row)) addEntry(filled++, row);
  }
  rowset.CloseRowset();
}

bool findDbCommandBlock(const char* name, CString& block) {
  if (g_cmdBlockMap.Lookup(name, block)) return true;
  for (POSITION pos = g_cmdBlockMap.GetStartPosition(); pos != NULL;) {
    CString key, value;
    g_cmdBlockMap.GetNextAssoc(pos, key, value);
    if (key.CompareNoCase(name) == 0) {
      block = value;
      return true;
    }
  }
  return false;
}

void registerDbCommands() {
  const int count = filledEntries();
  for (int i = 0; i < count; ++i) {
    const DbCmdEntry& entry = g_dbCmdTable[i];
    acedRegCmds->addCommand(entry.group, entry.name, entry.name, ACRX_CMD_USEPICKSET, entry.handler, NULL, -1, NULL,
                            NULL);
  }
}

// The row's block is placed as a palette click places it: it becomes the block chosen last and drawBlk runs in
// the layout mode chosen last. The placement closes the mode's dialog when it ends, so each command opens it again
// first: without it a free placement would stop after one device, and a second command would not do what the
// first did. The block is named after the dialog opens, since the wiring dialog names its wire type.
void dbCommandHandler() {
  char* name = NULL;
  if (acedGetCommandForDocument(acDocManager->curDocument(), name) != Acad::eOk || name == NULL) return;
  CString block;
  const bool found = findDbCommandBlock(name, block);
  acutDelString(name);
  if (!found) return;
  showDlgSelect();
  g_strCurBlkName = block;
  drawBlk();
}

void removeCommands() {
  const int count = filledEntries();
  for (int i = 0; i < count; ++i) acedRegCmds->removeGroup(g_dbCmdTable[i].group);
  clearTable();
  acedRegCmds->removeGroup(VALMO_FIXED_GROUP);
}
