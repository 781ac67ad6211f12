// launchAutoCAD and the steps it takes: the registry value SYSPATH, the versions found, the login, the path of
// acad.exe, the /s list of support folders and the start of the process.
#include "LaunchAutoCAD.h"

#include <afxwin.h>

#include <cstring>

#include "AcadCommandLine.h"
#include "AcadDetect.h"
#include "DlgCadVerSel.h"
#include "InstallDir.h"
#include "ValmoRegOpr.h"

namespace {

void writeSysPath(const CString& installDir) {
  CValmoRegOpr reg;
  if (reg.Open(HKEY_LOCAL_MACHINE, FERROW_SYSPATH_KEY) || reg.Create(HKEY_LOCAL_MACHINE, FERROW_SYSPATH_KEY)) {
    reg.SetStringValue(installDir, FERROW_SYSPATH_VALUE);
  }
}

// acad.exe in the folder; false when the folder or the program's path is too long for a Windows path, or there
// is no such file.
bool findAcadProgram(const CString& acadFolder, CString& application) {
  if (acadFolder.GetLength() >= MAX_PATH) return false;
  application.Format("%sacad.exe", (LPCSTR)acadFolder);
  if (application.GetLength() >= MAX_PATH) return false;
  DWORD attributes = ::GetFileAttributes(application);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool askLogin(const CString& installDir, const CStringArray& names, CString& chosen) {
  CDlgCadVerSel dialog(NULL, installDir);
  dialog.m_arrCadVer.Copy(names);
  if (dialog.DoModal() != IDOK) return false;
  chosen = dialog.m_strCadVer;
  return true;
}

CString systemErrorText(DWORD error) {
  char* text = NULL;
  DWORD length =
      ::FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                      error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, NULL);
  CString message = length > 0 && text != NULL ? CString(text) : CString();
  if (text != NULL) ::LocalFree(text);
  return message;
}

}  // namespace

int launchAutoCAD() {
  const CString installDir = getInstallDir();
  // Checked first: the login dialog opens the database under this folder.
  if (installDir.IsEmpty() || installDir.GetLength() >= MAX_PATH) {
    AfxMessageBox(FERROW_MSG_NO_INSTALL_DIR, MB_ICONERROR);
    return 0;
  }
  writeSysPath(installDir);
  CStringArray names, folders;
  findAcadVersions(names, folders);
  if (names.IsEmpty()) {
    ::MessageBox(NULL, FERROW_MSG_NO_ACAD, FERROW_MSG_CAPTION, MB_ICONERROR);
    return 0;
  }
  CString chosen;
  if (!askLogin(installDir, names, chosen)) return 0;
  const CString acadFolder = chosenAcadFolder(chosen, names, folders);
  CString application;
  if (!findAcadProgram(acadFolder, application)) {
    ::MessageBox(NULL, FERROW_MSG_NO_ACAD_EXE, FERROW_MSG_CAPTION, MB_ICONERROR);
    return 0;
  }
  HANDLE process = NULL;
  if (startProcess(application, buildAcadCommandLine(installDir, acadFolder), acadFolder, &process) != 1) {
    AfxMessageBox(FERROW_MSG_START_FAILED, MB_ICONERROR);
    return 0;
  }
  ::CloseHandle(process);  // the launcher does not wait for AutoCAD
  return 1;
}

int startProcess(LPCSTR application, LPCSTR commandLine, LPCSTR currentDirectory, HANDLE* phProcess) {
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof(startup));
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process;
  std::memset(&process, 0, sizeof(process));
  CString line = commandLine;  // CreateProcess may write into its command line
  if (::CreateProcessA(application, line.GetBuffer(), NULL, NULL, FALSE, FERROW_CREATE_FLAGS, NULL, currentDirectory,
                       &startup, &process)) {
    line.ReleaseBuffer();
    ::CloseHandle(process.hThread);
    *phProcess = process.hProcess;
    return 1;
  }
  line.ReleaseBuffer();
  ::MessageBox(NULL, systemErrorText(::GetLastError()), FERROW_MSG_ERROR_CAPTION, MB_ICONINFORMATION);
  CString where;
  where.Format("AppName:%s   CommandLine:%s  CurrentDirectory:%s", application, commandLine, currentDirectory);
  AfxMessageBox(where);
  return -1;
}
