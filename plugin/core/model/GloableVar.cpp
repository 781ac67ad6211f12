// The settings object and its reading from support\sysconfig.ini.
#include "GloableVar.h"

#include <acedads.h>
#include <acutads.h>
#include <afxwin.h>

#include <cmath>
#include <cstdlib>

#include "ValmoPub.h"

CGloableVar g_CGloableVar;

namespace {

const char kSettingsFile[] = "\\support\\sysconfig.ini";
const int kTextSize = 256;

float readFloat(const char* section, const char* key, const char* def, const char* file) {
  char text[kTextSize] = "";
  GetPrivateProfileString(section, key, def, text, kTextSize, file);
  return float(atof(text));
}

int readInt(const char* section, const char* key, int def, const char* file) {
  return int(GetPrivateProfileInt(section, key, def, file));
}

// Drawing scales (1:n) a plan can be drawn in.
const double kMinScale = 1, kMaxScale = 1e6;

// The whole text as a number: "abc", "10abc" and an empty text are none.
bool wholeNumber(const char* text, double& value) {
  char* end = NULL;
  value = strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

// A value no setting can take (no number, a number with more after it, out of range, a fraction where whole numbers
// are asked for) is said on the command line and in the log as the file holds it, and the default takes its place;
// the file stays as the user wrote it.
double checkedSetting(const char* section, const char* key, const char* def, double low, double high, bool bWhole,
                      const char* file) {
  char text[kTextSize] = "";
  GetPrivateProfileString(section, key, def, text, kTextSize, file);
  double value = 0;
  if (wholeNumber(text, value) && std::isfinite(value) && value >= low && value <= high &&
      (!bWhole || value == std::floor(value)))
    return value;
  const double dDefault = atof(def);
  CString note;
  note.Format("设置文件%s中[%s] %s的值\"%s\"不可用，取默认值%g", file, section, key, text, dDefault);
  acutPrintf("\n%s", (LPCSTR)note);
  OutputDebugString(note);
  return dDefault;
}

}  // namespace

// The fields without a settings key keep these values; those marked "not set" elsewhere start at 0.
CGloableVar::CGloableVar()
    : devScale(3.0f),
      devWalDist(0.0f),
      leaderBrkSpace(1.0f),
      rotPropTxt(0),
      overStrikBlk(0),
      sysMotherCol(100),
      sysLeaderCol(10),
      sysMotherWid(5),
      sysLeaderWid(1),
      portInOutProp(2),
      leaderBias(1),
      txtHight(2.5f),
      txtWidHScale(1.0f),
      leaderBreak(1),
      breakLine(0),
      scale(0),
      tuZiScale(0),
      blkScale(0),
      lineWidByScale(1),
      linkInWindow(1),
      linkNearestPort(1),
      planMode(1),
      noWireToWireLink(1) {}

int CGloableVar::loadSysConfig() {
  CString folder = CValmoPub::GetModulePath(AfxGetInstanceHandle());
  if (folder.IsEmpty()) {
    acedAlert("系统文件获取错误!");
    return 0;
  }
  iniPath = folder + kSettingsFile;
  return readSysConfig();
}

int CGloableVar::readSysConfig() {
  const char* file = iniPath;
  devScale = float(checkedSetting("plan", "devScale", "10.0", VALMO_DEVSCALE_MIN, VALMO_DEVSCALE_MAX, false, file));
  devWalDist = readFloat("plan", "devWalDist", "0.0", file);
  leaderBrkSpace = readFloat("plan", "leaderBrkSpace", "1.0", file);
  rotPropTxt = readInt("plan", "rotPropTxt", 0, file);
  overStrikBlk = readInt("plan", "overStrikBlk", 0, file);
  sysMotherCol = readInt("leaderSetting", "sysMotherCol", 100, file);
  sysLeaderCol = readInt("leaderSetting", "sysLeaderCol", 10, file);
  sysMotherWid = readInt("leaderSetting", "sysMotherWid", 5, file);
  sysLeaderWid = readInt("leaderSetting", "sysLeaderWid", 1, file);
  // The key is spelt with a trailing blank; the profile functions trim blanks around keys.
  portInOutProp = readInt("leaderSetting", "PortInOutProp ", 2, file);
  leaderBias = readInt("leaderShow", "leaderBias", 1, file);
  txtHight = readFloat("leaderShow", "txtHight", "2.5", file);
  txtWidHScale = readFloat("leaderShow", "txtWidHScale", "1.0", file);
  leaderBreak = readInt("leaderTxt", "leaderBreak", 1, file);
  // A whole number, as the scale dialog writes it.
  scale = checkedSetting("Scale", "Scale", "1", kMinScale, kMaxScale, true, file);
  return 1;
}

double CGloableVar::scaleProduct() const { return double(devScale) * blkScale * tuZiScale; }
