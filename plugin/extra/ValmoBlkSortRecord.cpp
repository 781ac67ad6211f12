// CValmoBlkSortRecord: the name of the category dictionary.
#include "ValmoBlkSortRecord.h"

const CString CValmoBlkSortRecord::s_strNameDict(VALMO_BLOCKSORT);
