// Every dialog of the launcher is laid out with no control drawn over another.
#include <gtest/gtest.h>

#include <pfresource.h>

#include "DialogLayout.h"

TEST(LauncherDialogLayout, NoControlOverlapsAnother) {
  const std::vector<const PfDialogTemplate*> dialogs = PfListDialogTemplates(nullptr);
  ASSERT_GE(dialogs.size(), 2u) << "the launcher's dialogs are registered with this program";
  for (const PfDialogTemplate* dialog : dialogs)
    for (const std::string& overlap : OverlappingControls(*dialog)) ADD_FAILURE() << overlap;
}
