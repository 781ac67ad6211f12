// CValmoEntAtt: the defaults of an entity's display attributes.
#include "ValmoEntAtt.h"

// The lineweight starts "by layer", as a new entity's does, so that no reader ever sees an undefined value.
CValmoEntAtt::CValmoEntAtt()
    : m_strLayer("0"),
      m_dThickness(0.0),
      m_dElevation(0.0),
      m_uColor(0),
      m_dStartWid(0.0),
      m_dEndWid(0.0),
      m_lineWeight(AcDb::kLnWtByLayer) {}
