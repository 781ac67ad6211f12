// Every dialog of the plug-in is laid out with no control drawn over another.
#include <gtest/gtest.h>

#include <pfresource.h>

#include "DialogLayout.h"
#include "LayoutDlgFrame.h"
#include "ResourceHandles.h"

TEST(KorvelDialogLayout, NoControlOverlapsAnother) {
  const std::vector<const PfDialogTemplate*> dialogs =
      PfListDialogTemplates(ModuleOfFunction(&CLayoutDlgFrame::EndLayoutCommand));
  ASSERT_GE(dialogs.size(), 20u) << "the plug-in's dialogs";
  for (const PfDialogTemplate* dialog : dialogs)
    for (const std::string& overlap : OverlappingControls(*dialog)) ADD_FAILURE() << overlap;
}
