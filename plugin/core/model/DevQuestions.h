// The questions that writing a new device puts to the designer: the catalogue ID of a device kind the catalogue
// lacks, and the connection points of a block that has none. The model asks them here and sees no dialog; the
// front answers them with its dialogs when Korvel is mapped. A question nobody answers is declined.
#pragma once

#include <afx.h>

#include <acarray.h>
#include <dbid.h>

class CValmoDevQuestions {
 public:
  // 1 with the ID of the device kind named strName, once the catalogue holds a row for it; else 0.
  typedef int (*AskNewDeviceId)(const CString& strName, CString& strId);
  // 1 once connection points were given for the block definitions ids; else 0.
  typedef int (*AskDevPorts)(AcArray<AcDbObjectId> ids);

  static int askNewDeviceId(const CString& strName, CString& strId);
  static int askDevPorts(AcArray<AcDbObjectId> ids);

  // Sets who answers; returns true, so that a static initialiser can call it.
  static bool answerWith(AskNewDeviceId askId, AskDevPorts askPorts);

 private:
  static AskNewDeviceId s_askNewDeviceId;
  static AskDevPorts s_askDevPorts;
};
