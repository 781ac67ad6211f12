// The questions of a new device, passed to whoever answers them.
#include "DevQuestions.h"

// Forwards each question through a static pointer; these start as NULL before any dynamic
// initialiser runs, so an answerWith call from one is not overwritten.
CValmoDevQuestions::AskNewDeviceId CValmoDevQuestions::s_askNewDeviceId = NULL;
CValmoDevQuestions::AskDevPorts CValmoDevQuestions::s_askDevPorts = NULL;

int CValmoDevQuestions::askNewDeviceId(const CString& strName, CString& strId) {
  // With no answerer, strId keeps what the caller passed.
  return s_askNewDeviceId != NULL ? s_askNewDeviceId(strName, strId) : 0;
}

int CValmoDevQuestions::askDevPorts(AcArray<AcDbObjectId> ids) {
  return s_askDevPorts != NULL ? s_askDevPorts(ids) : 0;
}

bool CValmoDevQuestions::answerWith(AskNewDeviceId askId, AskDevPorts askPorts) {
  // Both answerers are replaced together; passing NULL makes that question return 0.
  s_askNewDeviceId = askId;
  s_askDevPorts = askPorts;
  return true;
}
