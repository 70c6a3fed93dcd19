#pragma once
// The not-enough-gold controls the tool shop and the skill upgrade put in
// their dialogs: the mask, the message and the free-gold button.
#include "engine/base/Types.h"

class CMaskDialog;

constexpr const char* kNoGoldMessagePicture = "ImgCommon/ImgMask_NoGoldBK.png";

// Added in this order; the button reports freeGoldTag. win is the window size.
void AddNoGoldControls(CMaskDialog& dlg, eng::Size win, int freeGoldTag);
