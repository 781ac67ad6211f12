// CValmoPropVal: one value of a device, wire or port property, with the style of the label text that shows it.
#pragma once

#include <afx.h>
#include <afxtempl.h>
#include <dbid.h>
#include <gepnt3d.h>
#include "FontMod.h"
#include "KorvelExport.h"
#include "ValmoRefPtr.h"

#include <memory>
#include <utility>

class AcDbAttribute;
class AcDbEntity;

// Values are shared between lists (see CValmoPropDef), so they are reference counted: make one with new and hand
// it to a CValmoPropValPtr or a CValmoPropValArray.
class KORVEL_API CValmoPropVal : public CValmoRefCounted {
 public:
  // The layer label texts go to unless a style says otherwise.
  static const char* const kDefTextLayer;
  // The text style of an attribute label whose value names none.
  static const char* const kAttribTextStyle;
  // The font of a label text style that the drawing lacks and that is therefore created.
  static const char* const kNewStyleFont;

  CValmoPropVal();
  CValmoPropVal(const CValmoPropVal& other);
  CValmoPropVal& operator=(const CValmoPropVal& other);
  ~CValmoPropVal() override;

  const CString& getPropVal() const { return m_strValue; }
  void setPropVal(CString strValue) {
    m_strValue = std::move(strValue);
    m_bNumber = false;
  }
  // A text known to read as the number dNumber, which getNumber then gives without reading the text again.
  void setPropVal(CString strValue, double dNumber) {
    m_strValue = std::move(strValue);
    m_dNumber = dNumber;
    m_bNumber = true;
  }
  // The number the text reads as (see NumberOf).
  double getNumber() const;
  CString getTextHandle() const { return label().strTextHandle; }
  void setTextHandle(CString strHandle) {
    if (m_pLabel || !strHandle.IsEmpty()) ownLabel().strTextHandle = strHandle;
  }
  // The tag of the attribute that shows the value on the device block: the property's name, so that drawing the
  // label again replaces its attribute. Without one the value is the tag.
  CString getAttribTag() const { return label().strAttribTag; }
  void setAttribTag(CString strTag) {
    if (m_pLabel || !strTag.IsEmpty()) ownLabel().strAttribTag = strTag;
  }

  void setIsShow(int bShow) { m_bIsShow = bShow; }
  int getIsShow() const { return m_bIsShow; }
  void setIsAttribProp(int bAttrib) { m_bIsAttribProp = bAttrib; }
  int getIsAttribProp() const { return m_bIsAttribProp; }
  void setIsSingleText(int bSingle) { m_bIsSingleText = bSingle; }
  int getIsSingleText() const { return m_bIsSingleText; }
  AcGePoint3d getTextPos() const { return label().ptPos; }

  // Sets the label's position, modes, height, width factor, rotation, fourth real, colour, layer, text style and
  // multi-line attachment.
  void setTextProp(AcGePoint3d ptPos, int iHorMode, int iVerMode, double dHeight, double dWidFactor, double dRotation,
                   double dReal4, unsigned short uColor, CString strLayer, AcDbObjectId idTextStyle, int iAttachment);
  // Takes a stored label style and its value. The style's shown, attribute and single-line flags are left to the
  // callers that draw labels, so a style read at placement draws nothing by itself.
  void setTextProp(const struFontMod& fontMod);

  // Draws the value when it is shown: a single-line or multi-line text in model space, or an attribute of the
  // device block named by the text handle. A text the handle already names is updated in place (its handle kept),
  // and so is the reference's attribute of the tag, so drawing again never leaves a second label. The label's id, null
  // when nothing was drawn.
  AcDbObjectId drawPropValText();
  // 1 when the text handle names a single-line or multi-line text whose extents can be computed; moves nothing.
  int adjustTextPos();

 private:
  // The value's label: how it is drawn and what drew it. Most values never show one: they carry none and read the
  // default.
  struct CLabel {
    AcGePoint3d ptPos = AcGePoint3d(0.0, 0.0, 0.0);
    int iHorMode = 0;
    int iVerMode = 0;
    double dHeight = 3.0;
    double dWidFactor = 1.0;
    double dRotation = 0.0;
    double dReal4 = 0.0;
    unsigned short uColor = 256;  // by layer
    // The default layer until a style names one.
    CString strLayer = CString(kDefTextLayer);
    AcDbObjectId idTextStyle;
    int iAttachment = 1;
    CString strTextHandle;
    CString strAttribTag;
  };
  static const CLabel& defaultLabel();
  const CLabel& label() const { return m_pLabel ? *m_pLabel : defaultLabel(); }
  CLabel& ownLabel() {
    if (!m_pLabel) m_pLabel.reset(new CLabel);
    return *m_pLabel;
  }

  AcDbEntity* makeLabelText() const;
  AcDbObjectId drawFreeText();
  AcDbObjectId drawAttribText();
  void setLabelAttribute(AcDbAttribute* pAtt) const;

  CString m_strValue;
  bool m_bNumber = false;
  double m_dNumber = 0.0;
  int m_bIsShow;
  int m_bIsAttribProp;
  int m_bIsSingleText;
  std::unique_ptr<CLabel> m_pLabel;
};

typedef CValmoRefPtr<CValmoPropVal> CValmoPropValPtr;
// An ordered list of values; each element holds its value, so the list keeps what it lists alive.
typedef CArray<CValmoPropValPtr, const CValmoPropValPtr&> CValmoPropValArray;
