/*
 * Places the shared no-gold controls at fractions of the window size, so both dialogs lay them out
 * alike whatever the resolution.
 */
#include "shop/NoGoldDialog.h"

#include "ui/MaskDialog.h"

void AddNoGoldControls(CMaskDialog& dlg, eng::Size win, int freeGoldTag) {
    const float w = win.width, h = win.height;
    dlg.AddPicture("ImgCommon/MasklayerBack.png", {w * 0.50f, h * 0.50f}, 0, true);
    dlg.AddPicture(kNoGoldMessagePicture, {w * 0.50f, h * 0.325f}, 1, true);
    dlg.AddButton("ImgCommon/ImgMask_MianFei1.png", "ImgCommon/ImgMask_MianFei2.png", {w * 0.50f, h * 0.26f},
                  freeGoldTag, true);
}
