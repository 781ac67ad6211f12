// The dialog template of the image and preview control tests, registered in the test program's resource table.
#include <pfresource.h>

#include "ControlsTestSupport.h"

namespace {

const PfResourceTable kResources = {
    {
        {IDD_CTRL_LIST,
         "列表",
         WS_POPUP | WS_VISIBLE | WS_CAPTION,
         0,
         0,
         0,
         200,
         120,
         "MS Shell Dlg",
         8,
         {
             {"SysListView32", "", IDC_LIST, LVS_REPORT | WS_BORDER | WS_TABSTOP, 0, 7, 7, 150, 80},
             {"EDIT", "", IDC_FIELD, WS_BORDER | WS_TABSTOP, 0, 7, 95, 60, 12},
         }},
    },
    {},
    {},
    {}};

}  // namespace

PF_RESOURCES(kResources);
