// getAcadAppDispatch: the host application's automation object, with a reference of the caller's own.
#include <gtest/gtest.h>

#include <acad16.h>
#include <aced.h>
#include <afxwin.h>

#include "AcadAppDispatch.h"

TEST(AcadAppDispatch, GivesTheApplicationsAutomationObject) {
  IDispatch* app = NULL;
  ASSERT_EQ(1, getAcadAppDispatch(&app));
  ASSERT_NE(nullptr, app);
  EXPECT_EQ(acedGetAcadWinApp()->GetIDispatch(FALSE), app);
  IAcadApplication* acad = NULL;
  ASSERT_EQ(S_OK, app->QueryInterface(IID_IAcadApplication, (void**)&acad));
  acad->Release();
  // The caller's reference is its own: after releasing it the application still answers.
  app->Release();
  IDispatch* again = NULL;
  ASSERT_EQ(1, getAcadAppDispatch(&again));
  EXPECT_EQ(S_OK, again->QueryInterface(IID_IAcadApplication, (void**)&acad));
  acad->Release();
  again->Release();
}
