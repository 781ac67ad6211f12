// The block preview control: the ids of its registered messages.
#include "ValmoBtnBlkView.h"

const UINT BtnBlkView = ::RegisterWindowMessage(VALMO_BTNBLKVIEW_MSGNAME);
const UINT BtnBlkBigView = ::RegisterWindowMessage(VALMO_BTNBLKBIGVIEW_MSGNAME);
const UINT BtnList = ::RegisterWindowMessage(VALMO_BTNLIST_MSGNAME);
