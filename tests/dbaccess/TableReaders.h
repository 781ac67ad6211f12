// Reading a whole table into packed records, laid out as its descriptor says: through Hollis, as the plug-in reads
// its code tables, and with the sqlite3 C API directly, as the yardstick.
#pragma once

#include <TwTableDesc.h>

#include <cstddef>
#include <vector>

class CValmoDataBase;
struct sqlite3;

// Bytes of a record of the first nFieldCount fields, end to end without padding.
size_t RecordSize(const Tw_Table_Desc& table);

// Both append one record per row to records and answer false when the table could not be read to its end.
bool ReadWithHollis(CValmoDataBase& db, const Tw_Table_Desc& table, std::vector<char>& records);
// Texts come back in the program's code page (GBK), cut to whole characters as Hollis cuts them.
bool ReadWithSqlite(sqlite3* db, const Tw_Table_Desc& table, std::vector<char>& records);
