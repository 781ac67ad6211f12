// CSabrinSelection: a selection set of the host held for the length of one command and freed when it ends.
#pragma once

#include <acarray.h>
#include <adsdef.h>
#include <dbid.h>

struct resbuf;

class CSabrinSelection {
 public:
  CSabrinSelection();
  ~CSabrinSelection();
  CSabrinSelection(const CSabrinSelection&) = delete;
  CSabrinSelection& operator=(const CSabrinSelection&) = delete;

  // acedSSGet with the mode ("X" for every entity, NULL for the user's selection) and filter; the set taken
  // before is freed first. 1 when a selection of at least one entity was made.
  int select(const char* mode, const resbuf* filter);
  // The entities of the set that resolve to object ids, in selection order.
  AcArray<AcDbObjectId> ids() const;
  void free();

 private:
  ads_name m_ss;
  bool m_bHeld;
};
