// CGloableVar: the plug-in's settings (scales, wire and label defaults, mode flags), read from support\sysconfig.ini
// under the plug-in's folder; its one instance g_CGloableVar lives while the module is mapped.
#pragma once

#include <afx.h>

#include "KorvelExport.h"

// The device sizes a plan can be drawn with: a setting outside them is not taken (see readSysConfig).
const double VALMO_DEVSCALE_MIN = 1e-6;
const double VALMO_DEVSCALE_MAX = 1e6;

class KORVEL_API CGloableVar {
 public:
  CGloableVar();

  // Points iniPath at support\sysconfig.ini under the plug-in's folder and reads it: 1, or 0 (after an alert, no
  // field changed) when the folder is unknown.
  int loadSysConfig();
  // Reads every key from the file named by iniPath; a missing file or key gives the key's default, as does a device
  // size or drawing scale no plan can take (said on the command line and in the log). Returns 1.
  int readSysConfig();

  // devScale x blkScale x tuZiScale: what sizes device blocks, detection windows and port distances.
  double scaleProduct() const;

  CString iniPath;
  float devScale;
  float devWalDist;
  float leaderBrkSpace;
  int rotPropTxt;
  int overStrikBlk;
  int sysMotherCol;
  int sysLeaderCol;
  int sysMotherWid;
  int sysLeaderWid;
  int portInOutProp;
  int leaderBias;
  float txtHight;
  float txtWidHScale;
  int leaderBreak;
  int breakLine;
  double scale;
  double tuZiScale;
  double blkScale;
  int lineWidByScale;
  int linkInWindow;
  int linkNearestPort;
  int planMode;
  int noWireToWireLink;
};

extern KORVEL_API CGloableVar g_CGloableVar;

// While it lives, the port search leaves out its window stage (linkInWindow 0), as the free placement and the array
// layouts place their devices; linkInWindow is 1 again however they end.
class CValmoLinkInWindowOff {
 public:
  CValmoLinkInWindowOff() { g_CGloableVar.linkInWindow = 0; }
  ~CValmoLinkInWindowOff() { g_CGloableVar.linkInWindow = 1; }
  CValmoLinkInWindowOff(const CValmoLinkInWindowOff&) = delete;
  CValmoLinkInWindowOff& operator=(const CValmoLinkInWindowOff&) = delete;
};
