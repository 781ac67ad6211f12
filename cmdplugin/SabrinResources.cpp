// Sabrin's resources: the frame icon, registered under the module the plug-in's code is linked into.
#include <windows.h>

#include <pfresource.h>

#include "SabrinResource.h"

PF_DECLARE_EMBEDDED(kSabrinFiles);

namespace {

const PfResourceTable kSabrinResources = {
    // Dialogs and strings: none.
    {},
    {},
    // Pictures: the group icon of one 32 x 32 image.
    {{RT_GROUP_ICON, IDI_SABRIN, PfEmbedded(kSabrinFiles, "Sabrin.ico")}},
    // Menus: none.
    {}};

}  // namespace

PF_RESOURCES(kSabrinResources);
