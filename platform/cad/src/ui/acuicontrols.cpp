// The AdUi and AcUi controls: the common controls under the host's class names.
#include "acui.h"

IMPLEMENT_DYNAMIC(CAdUiComboBox, CComboBox)

CAdUiComboBox::CAdUiComboBox() = default;

CAdUiComboBox::~CAdUiComboBox() = default;

IMPLEMENT_DYNAMIC(CAcUiComboBox, CAdUiComboBox)

CAcUiComboBox::CAcUiComboBox() = default;

CAcUiComboBox::~CAcUiComboBox() = default;
