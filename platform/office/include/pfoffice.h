// The Office programs' automation servers of the platform: their classes and what tests may ask of them.
// The system's code never includes this header: it reaches the servers by ProgID through CoCreateInstance.
#pragma once

#include <objbase.h>

// The ProgIDs and class ids under which the servers are registered, as the Office programs register them.
#define PF_EXCEL_PROGID "Excel.Application"
#define PF_WORD_PROGID "Word.Application"
// {00024500-0000-0000-C000-000000000046}
PF_DEFINE_GUID(CLSID_PfExcelApplication, 0x00024500, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
// {000209FF-0000-0000-C000-000000000046}
PF_DEFINE_GUID(CLSID_PfWordApplication, 0x000209FF, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// How many automation objects of the servers are alive in this process (applications, workbooks, ranges, fonts,
// documents, selections...): a caller that released all it was given leaves none behind once it has quit.
PF_API long PfOfficeLiveObjects();
