// Entry of the launcher program: its application object, run as MFC's WinMain runs it.
#include <afxwin.h>

#include "LauncherApp.h"

CLauncherApp theApp;

int main(int argc, char** argv) { return AfxWinMainFromArgs(argc, argv); }
