// CValmoPropDef: the named properties of a device, a wire or a port, each a list of one or more values, and the
// property names that the device model itself uses.
#pragma once

#include <acarray.h>
#include <afx.h>
#include <afxcoll.h>
#include <dbid.h>
#include <memory>
#include "KorvelExport.h"
#include "ValmoPropVal.h"
#include "ValmoRefPtr.h"

class CValmoPropMap;

class KORVEL_API CValmoPropDef {
 public:
  // Property names of the model.
  static const char* const kDevHandle;        // handle string of the device entity
  static const char* const kDevName;          // device or wire type name
  static const char* const kCoding;           // device code
  static const char* const kPortNum;          // total port count
  static const char* const kPortCoor;         // a port's position: x, y, z
  static const char* const kPortInOut;        // a port's kind: "0" input, "1" output, "2" both
  static const char* const kPortLinkDevices;  // handles of the linked entities
  static const char* const kDevPropPrefix;    // "DevProp-", the start of every label property's name

  // An empty set with a map of its own.
  CValmoPropDef();
  // A copy shares the map of the set it was copied from: both see every later change.
  CValmoPropDef(const CValmoPropDef& other);
  CValmoPropDef& operator=(const CValmoPropDef& other);
  ~CValmoPropDef();

  // Names are taken as texts, so that a constant name is looked up without a copy.
  // The values become the name's list (with bAppend and a list already there: followed by the old values). 0 for
  // an empty name or list.
  int setProp(LPCSTR pszName, const CValmoPropValArray& aryVals, int bAppend);
  // One new value of that text. 0 for an empty name or text: an empty text never clears a property.
  int setProp(LPCSTR pszName, CString strValue, int bAppend);
  // Each text in turn as above; with bAppend they end up in reverse order before the old values, without it the
  // last text stands alone. 0 at the first refused text; 1 for an empty list.
  int setProp(LPCSTR pszName, const CStringArray& aryValues, int bAppend);

  // The nVals values, made with new and held from here on, become the name's list, as an array of them would. 0 for
  // an empty name or none.
  int setPropVals(LPCSTR pszName, CValmoPropVal* const* apVals, int nVals);
  // The name's values where they stand, with no copy of the list: how many it holds (0 when absent), the first nMax
  // of them in apVals. They stay while the name's list does.
  int getPropVals(LPCSTR pszName, const CValmoPropVal** apVals, int nMax) const;

  // The name's list, the same values; 0 and the list untouched when the name is absent.
  int getProp(LPCSTR pszName, CValmoPropValArray& aryVals) const;
  // The name's one value; 0 when absent or when it holds more than one value (reported as a failure).
  int getProp(LPCSTR pszName, CString& strValue) const;
  // Appends the texts of the name's values in list order; 0 when absent.
  int getProp(LPCSTR pszName, CStringArray& aryValues) const;

  // Every name, in the map's order.
  std::unique_ptr<CStringArray> getAllName() const;
  long getPropCount() const;
  // Appends the ids of the drawn labels of the shown values.
  int getAllPropValTextId(AcArray<AcDbObjectId>& aryIds) const;
  // Draws every value of the name as single-line or multi-line text, as bSingleText says.
  int drawPropValText(CString strName, int bSingleText);
  int emptyPropValue();

 private:
  CValmoRefPtr<CValmoPropMap> m_pPropMap;
};
