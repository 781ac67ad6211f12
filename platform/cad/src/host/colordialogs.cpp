// The host's colour and line type dialogs, answered through the automation interface (there is no desktop to show
// them on), and the colours the host shows for colour indexes.
#include <cctype>
#include <cstdlib>
#include <string>

#include "aced.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbcolor.h"
#include "dbsymtb.h"
#include "pfautomation.h"
#include "pflog.h"
#include "viewshapes.h"

namespace {

// Answers the colour and line type dialogs by putting the current value and the choices into a
// PfRequest, passing it to PfAutomationAsk and checking the answer against the rules that shaped
// the choices. A missing or unacceptable answer is logged and returned as kFalse, like a cancelled
// dialog, with the caller's values untouched. Line type names come from the working drawing, and
// the chosen one is mapped back to its object id. The two colour queries at the end make no
// request.
const int kByBlock = 0;
const int kByLayer = 256;
const int kFirstTrueColor = 1;
const int kLastTrueColor = 255;
const char kColorKind[] = "acedSetColorDialog";
const char kLinetypeKind[] = "acedLinetypeDialog";

std::string upper(std::string text) {
  // toupper is undefined for negative values other than EOF, and a plain char above 127 may be
  // negative, hence the cast.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  // For " 12 " the first kept position is 1 and the last is 2, so 2 - 1 + 1 = 2 characters are
  // taken.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The index an answer names ("3", "ByLayer", "ByBlock"); false for anything else.
bool parseColor(const std::string& answer, int& index) {
  const std::string text = upper(trimmed(answer));
  if (text == "BYLAYER") return index = kByLayer, true;
  if (text == "BYBLOCK") return index = kByBlock, true;
  // Only digits pass, so signs and decimals are refused, and three digits at most keep atoi far
  // from overflow. The range is not checked here: "300" is read as 300 and left for allowedColor
  // to refuse.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3) return false;
  index = std::atoi(text.c_str());
  return true;
}

bool allowedColor(int index, bool allowMeta) {
  if (index >= kFirstTrueColor && index <= kLastTrueColor) return true;
  // The numbers 0 and 256 are the same as ByBlock and ByLayer, so an answer typed as "256" also
  // needs allowMeta.
  return allowMeta && (index == kByBlock || index == kByLayer);
}

// The names of the working drawing's line types, in table order.
std::vector<std::string> linetypeNames(AcDbDatabase* db) {
  std::vector<std::string> names;
  AcDbLinetypeTable* table = nullptr;
  // Without a drawing or a readable table the list is simply empty, so the dialog has no line
  // types to offer.
  if (db == nullptr || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk) return names;
  AcDbLinetypeTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbLinetypeTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      const char* name = nullptr;
      // The name is copied into the list before the record that supplied it is closed.
      if (record->getName(name) == Acad::eOk && name != nullptr) names.push_back(name);
      record->close();
    }
    delete it;
  }
  table->close();
  return names;
}

// The id of the drawing's line type of that name (any case); null when it has none.
AcDbObjectId linetypeId(AcDbDatabase* db, const std::string& name, std::string& stored) {
  // Compares without case but looks the record up by the table's own spelling, which is also
  // returned in stored. linetypeNames has closed the table by now, so it is opened again for the
  // lookup.
  for (const std::string& candidate : linetypeNames(db)) {
    if (upper(candidate) != upper(name)) continue;
    AcDbLinetypeTable* table = nullptr;
    AcDbObjectId id;
    if (db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk) return id;
    table->getAt(candidate.c_str(), id);
    table->close();
    stored = candidate;
    return id;
  }
  return AcDbObjectId();
}

std::string handleText(const AcDbObjectId& id) {
  if (id.isNull()) return "none";
  char text[32] = "";
  id.handle().getIntoAsciiBuffer(text, sizeof text);
  return text;
}

bool isMetaLinetype(const std::string& name) {
  const std::string text = upper(name);
  return text == "BYLAYER" || text == "BYBLOCK";
}

}  // namespace

Adesk::Boolean acedSetColorDialog(int& nColor, Adesk::Boolean bAllowMetaColor, int nCurLayerColor) {
  PfRequest request;
  request.kind = kColorKind;
  request.text = "colour " + std::to_string(nColor) + ", layer colour " + std::to_string(nCurLayerColor);
  request.choices.push_back("1..255");
  if (bAllowMetaColor) request.choices.insert(request.choices.end(), {"ByBlock", "ByLayer"});
  if (!PfAutomationAsk(request)) {
    PfLog("acedSetColorDialog: colour %d shown, nothing answers it; cancelled", nColor);
    return Adesk::kFalse;
  }
  int chosen = 0;
  if (!parseColor(request.answer, chosen) || !allowedColor(chosen, bAllowMetaColor)) {
    PfLog("acedSetColorDialog: the answer \"%s\" is no colour the dialog offers%s; cancelled", request.answer.c_str(),
          bAllowMetaColor ? "" : " (no ByBlock or ByLayer)");
    return Adesk::kFalse;
  }
  PfLog("acedSetColorDialog: colour %d shown, %d chosen", nColor, chosen);
  // nColor is written only once the answer has passed both tests, so a cancelled dialog leaves the
  // caller's colour alone.
  nColor = chosen;
  return Adesk::kTrue;
}

Adesk::Boolean acedLinetypeDialog(AcDbObjectId oldLTId, Adesk::Boolean IncludeByBlockByLayer, char*& sNewLTName,
                                  AcDbObjectId& newLTId) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  PfRequest request;
  request.kind = kLinetypeKind;
  // ByLayer and ByBlock come from the table like other names and are filtered out when the caller
  // does not want them.
  for (const std::string& name : linetypeNames(db))
    if (IncludeByBlockByLayer || !isMetaLinetype(name)) request.choices.push_back(name);
  request.text = "current line type " + handleText(oldLTId);
  if (!PfAutomationAsk(request)) {
    PfLog("acedLinetypeDialog: nothing answers it; cancelled");
    return Adesk::kFalse;
  }
  std::string stored;
  const std::string wanted = trimmed(request.answer);
  // The same filter applies to the answer, because linetypeId would find ByLayer or ByBlock in the
  // table even though they were not offered.
  const AcDbObjectId id =
      (IncludeByBlockByLayer || !isMetaLinetype(wanted)) ? linetypeId(db, wanted, stored) : AcDbObjectId();
  if (id.isNull()) {
    PfLog("acedLinetypeDialog: the drawing offers no line type \"%s\"; cancelled", wanted.c_str());
    return Adesk::kFalse;
  }
  // The caller gets its own copy of the name, in the drawing's spelling, and has to free it.
  // newLTId is set only after the copy succeeds.
  if (acutNewString(stored.c_str(), sNewLTName) != RTNORM) return Adesk::kFalse;
  newLTId = id;
  PfLog("acedLinetypeDialog: line type %s chosen", stored.c_str());
  return Adesk::kTrue;
}

Adesk::UInt32 acedGetRGB(int color) {
  // ByBlock, ByLayer and indexes out of range show as the foreground colour, as the drawing view paints them.
  const int kForeground = 7;
  // Both 0 and 256 become 7 here, and whatever remains lies in 1 to 255, so the cast to UInt8
  // below loses nothing.
  const int index = (color >= kFirstTrueColor && color <= kLastTrueColor) ? color : kForeground;
  const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(Adesk::UInt8(index));
  // lookUpRGB has red in the high byte while a COLORREF has it in the low one, so the channels are
  // repacked: 0xFF0000 becomes 0x0000FF.
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Reports the drawing view's own constants, so these settings change along with what the view
// paints. The model background also serves as the layout cross-hair and text colour, which are set
// against the paper colour.
bool acedGetCurrentColors(AcColorSettings* pColorSettings) {
  if (pColorSettings == nullptr) return false;
  pColorSettings->dwGfxModelBkColor = pfview::kModelBackground;
  pColorSettings->dwGfxLayoutBkColor = pfview::kPaper;
  pColorSettings->dwPaperBkColor = pfview::kPaper;
  pColorSettings->dwModelCrossHairColor = pfview::kModelCrossHair;
  pColorSettings->dwLayoutCrossHairColor = pfview::kModelBackground;
  pColorSettings->dwTextForeColor = pfview::kModelBackground;
  pColorSettings->dwTextBkColor = pfview::kPaper;
  return true;
}
