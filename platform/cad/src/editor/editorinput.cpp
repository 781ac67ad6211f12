// User input of the aced functions, answered from the command line's queue: texts, numbers, points, keywords and
// picks. An empty queue in a scripted run is the user cancelling (RTCAN).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "acedads.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbxutil.h"
#include "editor/hostinput.h"
#include "editorqueue.h"
#include "inputpoints.h"
#include "pfeditorinput.h"
#include "selectregion.h"
#include "sysvars.h"

namespace {

using Item = PfInputItem;

struct InputState {
  std::deque<Item> queue;
  int initFlags = 0;
  std::vector<std::string> keywords;
  std::string lastKeyword;
  PfEditorLineSource source = nullptr;
  std::string lastPrompt;  // asked again after a transparent command
};

InputState& state() {
  static InputState input;
  return input;
}

// The control bits and keywords of acedInitGet hold for one request.
struct Request {
  int flags;
  std::vector<std::string> keywords;
  Request() : flags(state().initFlags), keywords(state().keywords) {
    state().initFlags = 0;
    state().keywords.clear();
  }
  // A request of the stand-in's own (a jig's keywords), leaving acedInitGet's pending values alone.
  explicit Request(std::vector<std::string> own) : flags(0), keywords(std::move(own)) {}
};

}  // namespace

namespace {

bool isTransparentCall(const PfInputItem& item) {
  return item.kind == PfInputItem::Text && item.text.size() > 1 && item.text[0] == '\'';
}

}  // namespace

bool pfEditorNext(const char* prompt, PfInputItem& item, bool wantSamples, bool literal) {
  if (prompt != nullptr) {
    state().lastPrompt = prompt;
    PfEditorWrite(prompt);
  }
  for (;;) {
    if (state().queue.empty()) {
      std::string line;
      if (state().source == nullptr || !state().source(line)) return false;
      if (state().queue.empty())  // a source that queued picks itself gives no line
        PfEditorPushInput(line.c_str());
    }
    item = state().queue.front();
    state().queue.pop_front();
    if (!literal && isTransparentCall(item)) {
      const std::string interrupted = state().lastPrompt;
      if (pfRunTransparent(item.text) == RTCAN) return false;
      state().lastPrompt = interrupted;
      PfEditorWrite(interrupted);
      continue;
    }
    AcGePoint3d sample;
    if (!pfIsSample(item, sample)) break;
    pfMoveCursor(sample);
    pfMonitorInputPoint(sample);
    if (wantSamples) break;
  }
  return item.kind != Item::Cancel;
}

namespace {

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// A keyword matches when the input starts it and covers its capitals (its abbreviation), ignoring case.
bool matchKeyword(const Request& request, const std::string& input, std::string& keyword) {
  if (input.empty()) return false;
  for (const std::string& candidate : request.keywords) {
    size_t capitals = 0;
    while (capitals < candidate.size() && (std::isupper(static_cast<unsigned char>(candidate[capitals])) ||
                                           std::isdigit(static_cast<unsigned char>(candidate[capitals]))))
      ++capitals;
    const std::string wanted = upper(candidate);
    const std::string given = upper(input);
    if (given.size() <= wanted.size() && wanted.compare(0, given.size(), given) == 0 &&
        given.size() >= std::max<size_t>(capitals, 1)) {
      keyword = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

bool pfParseNumber(const std::string& text, double& value) {
  // Spaces end the input on the command line, so a number never has any.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0' && std::isfinite(value);
}

bool pfParsePoint(const std::string& text, ads_point result) {
  // Two or three numbers separated by commas, and nothing after them.
  double xyz[3] = {0, 0, 0};
  size_t start = 0;
  int count = 0;
  for (;;) {
    if (count == 3) return false;
    const size_t comma = text.find(',', start);
    if (!pfParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), xyz[count]))
      return false;
    ++count;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (count < 2) return false;
  result[0] = xyz[0], result[1] = xyz[1], result[2] = xyz[2];
  return true;
}

bool pfIsSample(const PfInputItem& item, AcGePoint3d& world) {
  if (item.kind != PfInputItem::Text || item.text.size() < 2 || item.text[0] != '~') return false;
  ads_point ucs, wcs;
  if (!pfParsePoint(item.text.substr(1), ucs)) return false;
  acdbUcs2Wcs(ucs, wcs, false);
  world.set(wcs[0], wcs[1], wcs[2]);
  return true;
}

bool pfItemPoint(const PfInputItem& item, AcGePoint3d& world) {
  if (item.kind == PfInputItem::Pick) {
    world = item.point;
    return true;
  }
  ads_point ucs, wcs;
  if (item.kind != PfInputItem::Text || !pfParsePoint(item.text, ucs)) return false;
  acdbUcs2Wcs(ucs, wcs, false);
  world.set(wcs[0], wcs[1], wcs[2]);
  return true;
}

namespace {

// Checks the RSG bits on a number; false with the host's message when it is refused.
bool acceptNumber(int flags, double value) {
  if ((flags & RSG_NOZERO) && value == 0.0 && (flags & RSG_NONEG)) {
    PfEditorWrite("\nValue must be positive and nonzero.");
    return false;
  }
  if ((flags & RSG_NOZERO) && value == 0.0) {
    PfEditorWrite("\nValue must be nonzero.");
    return false;
  }
  if ((flags & RSG_NONEG) && value < 0.0) {
    PfEditorWrite("\nValue must be positive.");
    return false;
  }
  return true;
}

// The host answers at most 132 bytes (and the terminator) into a caller's buffer.
const size_t kMaxAnswer = 132;

void keepKeyword(const std::string& keyword, char* result) {
  state().lastKeyword = keyword.substr(0, kMaxAnswer);
  if (result != nullptr) std::strcpy(result, state().lastKeyword.c_str());
}

// Enter and the keywords of acedInitGet, which the typed requests take alike: RTNONE for Enter, RTREJ when Enter is
// refused (the request asks again), RTKWORD for a keyword, and RTNORM for any other item, the caller's to read.
int emptyOrKeyword(const Request& request, const Item& item) {
  if (item.kind != Item::Text) return RTNORM;
  if (item.text.empty()) return (request.flags & RSG_NONULL) ? RTREJ : RTNONE;
  std::string keyword;
  if (!matchKeyword(request, item.text, keyword)) return RTNORM;
  keepKeyword(keyword, nullptr);
  return RTKWORD;
}

// Reads until a number is accepted; RTNONE for Enter (unless refused), RTKWORD for a keyword.
int getNumber(const char* prompt, double& value, bool integer) {
  const Request request;
  Item item;
  for (;;) {
    if (!pfEditorNext(prompt, item)) return RTCAN;
    if (item.kind == Item::Pick) {
      PfEditorWrite(integer ? "\nRequires an integer value." : "\nRequires numeric value.");
      continue;
    }
    const int answer = emptyOrKeyword(request, item);
    if (answer == RTREJ) continue;
    if (answer != RTNORM) return answer;
    double parsed = 0.0;
    const bool isInteger =
        pfParseNumber(item.text, parsed) && std::floor(parsed) == parsed && parsed >= -32768 && parsed <= 32767;
    if (!pfParseNumber(item.text, parsed) || (integer && !isInteger)) {
      PfEditorWrite(integer ? "\nRequires an integer value." : "\nRequires numeric value.");
      continue;
    }
    if (!acceptNumber(request.flags, parsed)) continue;
    value = parsed;
    return RTNORM;
  }
}

// The two points a distance or angle is measured between, in the current UCS: the base point and the point
// given, or without a base point the point given and a second one asked for. RTNORM, RTCAN, or RTREJ when the
// item is no point.
int twoPoints(const ads_point pt, const Item& item, ads_point from, ads_point to) {
  AcGePoint3d world;
  if (!pfItemPoint(item, world)) return RTREJ;
  const ads_point given = {world.x, world.y, world.z};
  acdbWcs2Ucs(given, to, false);
  if (pt != nullptr) {
    ads_point_set(pt, from);
    return RTNORM;
  }
  ads_point_set(to, from);
  for (;;) {
    Item second;
    if (!pfEditorNext("\nSpecify second point: ", second)) return RTCAN;
    if (pfItemPoint(second, world)) {
      const ads_point next = {world.x, world.y, world.z};
      acdbWcs2Ucs(next, to, false);
      return RTNORM;
    }
    PfEditorWrite("\nInvalid point.");
  }
}

int getPointLike(const char* prompt, ads_point result) {
  const Request request;
  Item item;
  for (;;) {
    if (!pfEditorNext(prompt, item)) return RTCAN;
    const int answer = emptyOrKeyword(request, item);
    if (answer == RTREJ) continue;
    if (answer != RTNORM) return answer;
    AcGePoint3d point;
    if (pfItemPoint(item, point)) {
      // The point the cursor reached is shown to the monitors before it is answered.
      pfMonitorInputPoint(point);
      const ads_point world = {point.x, point.y, point.z};
      acdbWcs2Ucs(world, result, false);
      return RTNORM;
    }
    PfEditorWrite(request.keywords.empty() ? "\nInvalid point." : "\nPoint or option keyword required.");
  }
}

}  // namespace

void PfEditorPushInput(const char* lineGbk) {
  Item item;
  item.text = lineGbk != nullptr ? lineGbk : "";
  state().queue.push_back(item);
}

void PfEditorPushPick(AcDbObjectId id, const AcGePoint3d& point) {
  Item item;
  item.kind = Item::Pick;
  item.id = id;
  item.point = point;
  state().queue.push_back(item);
}

void PfEditorPushSample(const AcGePoint3d& point) {
  char text[96];
  std::snprintf(text, sizeof text, "~%.17g,%.17g,%.17g", point.x, point.y, point.z);
  PfEditorPushInput(text);
}

void PfEditorPushCancel() {
  Item item;
  item.kind = Item::Cancel;
  state().queue.push_back(item);
}

void PfEditorClearInput() {
  state().queue.clear();
  state().initFlags = 0;
  state().keywords.clear();
}

void PfEditorSetLineSource(PfEditorLineSource source) { state().source = source; }

size_t PfEditorPendingInput() { return state().queue.size(); }

namespace {

// The keywords of a list as acedInitGet takes it ("Local_Global" answers the global name).
std::vector<std::string> keywordsOf(const char* kwl) {
  std::vector<std::string> keywords;
  std::string word;
  for (const char* p = kwl != nullptr ? kwl : "";; ++p) {
    if (*p == ' ' || *p == '\0') {
      const size_t underscore = word.find('_');
      if (!word.empty()) keywords.push_back(underscore == std::string::npos ? word : word.substr(underscore + 1));
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  return keywords;
}

}  // namespace

int pfMatchKeyword(const char* keywordList, const std::string& input, std::string& keyword) {
  const Request request(keywordsOf(keywordList));
  if (!matchKeyword(request, input, keyword)) return -1;
  for (size_t i = 0; i < request.keywords.size(); ++i)
    if (request.keywords[i] == keyword) return int(i);
  return -1;
}

int acedInitGet(int val, const char* kwl) {
  state().initFlags = val;
  state().keywords = keywordsOf(kwl);
  return RTNORM;
}

int acedGetString(int cronly, const char* prompt, char* result) {
  if (result == nullptr) return RTERROR;
  const Request request;
  Item item;
  // A text that may hold blanks takes everything as it stands; a word may be a transparent command.
  if (!pfEditorNext(prompt, item, false, cronly != 0)) return RTCAN;
  std::string text = item.kind == Item::Text ? item.text : std::string();
  if (!cronly) {
    const size_t space = text.find(' ');
    if (space != std::string::npos) text.resize(space);
  }
  if (text.size() > kMaxAnswer) return RTINPUTTRUNCATED;
  std::strcpy(result, text.c_str());
  return RTNORM;
}

int acedGetInt(const char* prompt, int* result) {
  if (result == nullptr) return RTERROR;
  double value = 0.0;
  const int status = getNumber(prompt, value, true);
  if (status == RTNORM) *result = int(value);
  return status;
}

int acedGetReal(const char* prompt, ads_real* result) {
  if (result == nullptr) return RTERROR;
  double value = 0.0;
  const int status = getNumber(prompt, value, false);
  if (status == RTNORM) *result = value;
  return status;
}

int acedGetDist(const ads_point pt, const char* prompt, ads_real* result) {
  if (result == nullptr) return RTERROR;
  const Request request;
  Item item;
  for (;;) {
    if (!pfEditorNext(prompt, item)) return RTCAN;
    double value = 0.0;
    const int answer = emptyOrKeyword(request, item);
    if (answer == RTREJ) continue;
    if (answer != RTNORM) return answer;
    ads_point from, to;
    if (!(item.kind == Item::Text && pfParseNumber(item.text, value))) {
      const int status = twoPoints(pt, item, from, to);
      if (status == RTCAN) return RTCAN;
      if (status != RTNORM) {
        PfEditorWrite("\nRequires numeric distance or two points.");
        continue;
      }
      value = std::sqrt((to[0] - from[0]) * (to[0] - from[0]) + (to[1] - from[1]) * (to[1] - from[1]) +
                        ((request.flags & RSG_2D) ? 0.0 : (to[2] - from[2]) * (to[2] - from[2])));
    }
    if (!acceptNumber(request.flags, value)) continue;
    *result = value;
    return RTNORM;
  }
}

int acedGetAngle(const ads_point pt, const char* prompt, ads_real* result) {
  if (result == nullptr) return RTERROR;
  const Request request;
  Item item;
  for (;;) {
    if (!pfEditorNext(prompt, item)) return RTCAN;
    ads_point other;
    double degrees = 0.0;
    const int answer = emptyOrKeyword(request, item);
    if (answer == RTREJ) continue;
    if (answer != RTNORM) return answer;
    if (item.kind == Item::Text && pfParseNumber(item.text, degrees)) {
      *result = degrees * 3.14159265358979323846 / 180.0;
      return RTNORM;
    }
    ads_point from;
    const int status = twoPoints(pt, item, from, other);
    if (status == RTCAN) return RTCAN;
    if (status == RTNORM) {
      *result = std::atan2(other[1] - from[1], other[0] - from[0]);
      if (*result < 0) *result += 2 * 3.14159265358979323846;
      return RTNORM;
    }
    PfEditorWrite("\nRequires valid numeric angle or second point.");
  }
}

int acedGetPoint(const ads_point, const char* prompt, ads_point result) {
  if (result == nullptr) return RTERROR;
  return getPointLike(prompt, result);
}

int acedGetCorner(const ads_point pt, const char* prompt, ads_point result) {
  if (pt == nullptr || result == nullptr) return RTERROR;
  return getPointLike(prompt, result);
}

int acedGetKword(const char* prompt, char* result) {
  const Request request;
  Item item;
  for (;;) {
    if (!pfEditorNext(prompt, item)) return RTCAN;
    const std::string text = item.kind == Item::Text ? item.text : std::string();
    if (text.empty()) {
      if (request.flags & RSG_NONULL) continue;
      if (result != nullptr) *result = '\0';
      return RTNONE;
    }
    std::string keyword;
    if (matchKeyword(request, text, keyword)) {
      keepKeyword(keyword, result);
      return RTNORM;
    }
    if (request.flags & RSG_OTHER) {
      keepKeyword(text, result);
      return RTKWORD;
    }
    PfEditorWrite("\nInvalid option keyword.");
  }
}

void pfKeepInputText(const std::string& text) { keepKeyword(text, nullptr); }

int acedGetInput(char* str) {
  if (str == nullptr) return RTERROR;
  std::strcpy(str, state().lastKeyword.c_str());
  return RTNORM;
}

namespace {

// The host's codes in ERRNO for a failed entity pick.
const short kErrnoPickMissed = 7;     // the pick hit nothing
const short kErrnoNullResponse = 52;  // Enter

void setErrno(short value) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  rb.rbnext = nullptr;
  acedSetVar("ERRNO", &rb);
}

// One entity pick of acedEntSel: RTNORM with the entity and the point (world), RTKWORD with the keyword, RTCAN,
// or RTERROR for Enter, text that is no point and a pick of nothing (ERRNO says which).
int pickOnce(const char* prompt, AcDbObjectId& id, AcGePoint3d& point, std::string& keyword) {
  const Request request;
  Item item;
  if (!pfEditorNext(prompt != nullptr ? prompt : "\nSelect object: ", item)) return RTCAN;
  if (item.kind == Item::Text && matchKeyword(request, item.text, keyword)) {
    keepKeyword(keyword, nullptr);
    return RTKWORD;
  }
  if (item.kind == Item::Text && item.text.empty()) {
    setErrno(kErrnoNullResponse);
    return RTERROR;
  }
  if (!pfItemPoint(item, point)) return RTERROR;  // text that is no point
  // A typed point, or a pick that names no entity, takes what lies under the pick box.
  id = item.kind == Item::Pick ? item.id : AcDbObjectId();
  if (id.isNull()) id = pfEntityAtPoint(acdbHostApplicationServices()->workingDatabase(), point, pfPickTolerance());
  if (id.isNull() || !id.isValid() || id.isErased()) {
    setErrno(kErrnoPickMissed);
    return RTERROR;
  }
  return RTNORM;
}

}  // namespace

int acedEntSel(const char* str, ads_name entres, ads_point ptres) {
  if (entres == nullptr || ptres == nullptr) return RTERROR;
  AcDbObjectId id;
  AcGePoint3d point;
  std::string keyword;
  const int status = pickOnce(str, id, point, keyword);
  pfEntityPickEnded(status, id, point, keyword);
  if (status != RTNORM) return status;
  entres[0] = id.asOldId();
  entres[1] = 0;
  const ads_point world = {point.x, point.y, point.z};
  acdbWcs2Ucs(world, ptres, false);
  return RTNORM;
}
