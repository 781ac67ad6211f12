// The block pickers' document reactor: it hears drawings close while it is attached, and never once it is gone.
#include <gtest/gtest.h>

#include <new>

#include <acdocman.h>
#include <dbmain.h>

#include <pfhostaccess.h>
#include "DocMngRea.h"

namespace {

// Counts the drawings it hears closing.
class ProbeDocMngRea : public CDocMngRea {
 public:
  explicit ProbeDocMngRea(int addNow) : CDocMngRea(addNow) {}
  void documentToBeDestroyed(AcApDocument*) override { ++closed; }
  int closed = 0;
};

void OpenAndCloseDrawing() {
  AcDbDatabase db;
  PfHostAccess::closeDocument(acDocManager, PfHostAccess::openDocument(acDocManager, &db, "Z:\\tmp\\pickers.dwg"));
}

TEST(DocMngRea, TheModulesReactorIsAttachedOnceTheModuleIsMapped) {
  EXPECT_TRUE(g_DocMngRea.IsAttached());
  EXPECT_EQ(acDocManager, g_DocMngRea.Subject());
}

TEST(DocMngRea, AReactorHearsDrawingsCloseOnlyWhenBuiltToAttach) {
  const struct {
    int addNow;
    bool attached;
    int closed;
  } cases[] = {{1, true, 1}, {0, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.addNow);
    ProbeDocMngRea reactor(c.addNow);
    OpenAndCloseDrawing();
    EXPECT_EQ(c.attached, reactor.IsAttached() != FALSE);
    EXPECT_EQ(c.closed, reactor.closed);
  }
}

TEST(DocMngRea, ADestroyedReactorIsNotCalledWhenADrawingCloses) {
  // An unattached probe takes over the destroyed reactor's storage: were the document manager still holding the
  // reactor, closing a drawing would reach the probe.
  alignas(ProbeDocMngRea) unsigned char storage[sizeof(ProbeDocMngRea)];
  (new (storage) ProbeDocMngRea(1))->~ProbeDocMngRea();
  auto* successor = new (storage) ProbeDocMngRea(0);
  OpenAndCloseDrawing();
  EXPECT_EQ(0, successor->closed);
  successor->~ProbeDocMngRea();
}

}  // namespace
