/*
 * Finds and shows the picture of one city. A city number is split into province and position,
 * which pick a folder and a file name, and the joined path is loaded as a sprite when the page
 * enters. SetCity can be called again to change the picture, as it removes the old one first.
 */
#include "map/CityStateCell.h"

#include <cstdio>

#include "base/GlobalUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"

namespace {
const char* const kFolders[3] = {"ImgCity/ImgCity_LN/", "ImgCity/ImgCity_JL/", "ImgCity/ImgCity_HLJ/"};

// Cities 1..10 of each province, in play order.
const char* const kCityFiles[3][10] = {
    {"ImgCity_Tieling.png", "ImgCity_Fuxin.png", "ImgCity_Yingkou.png", "ImgCity_Jinzhou.png",
     "ImgCity_Dandong.png", "ImgCity_Benxi.png", "ImgCity_Fusun.png", "ImgCity_Anshan.png",
     "ImgCity_Dalian.png", "ImgCity_Shenyang.png"},
    {"ImgCity_Tumen.png", "ImgCity_Yanji.png", "ImgCity_Baicheng.png", "ImgCity_Songyuan.png",
     "ImgCity_Baishan.png", "ImgCity_Tonghua.png", "ImgCity_Liaoyuan.png", "ImgCity_Siping.png",
     "ImgCity_Jilin.png", "ImgCity_Changchun.png"},
    {"ImgCity_Heihe.png", "ImgCity_Hegang.png", "ImgCity_Yichun.png", "ImgCity_Shuangyashan.png",
     "ImgCity_Jixi.png", "ImgCity_Daqing.png", "ImgCity_Jiamusi.png", "ImgCity_Mudanjiang.png",
     "ImgCity_Qiqihaer.png", "ImgCity_Haerbin.png"},
};
}  // namespace

const char* CCityStateCell::GetFolder(int province) {
    if (province < 1 || province > 3) return "";
    return kFolders[province - 1];
}

CCityStateCell::CCityStateCell(int province, int cityId) : m_nCityID(cityId), m_nCityType(province) {
    std::snprintf(m_szPath, sizeof m_szPath, "%s", GetFolder(province));
}

eng::Ref<CCityStateCell> CCityStateCell::create(int province, int cityId) {
    return eng::Ref<CCityStateCell>(new CCityStateCell(province, cityId));
}

// The path is emptied before the range check, so an unknown city cannot leave old text in the
// caller's buffer. City 207 splits into province 2 and position 7, giving
// "ImgCity/ImgCity_JL/ImgCity_Liaoyuan.png".
int CCityStateCell::GetFileName(int cityId, char* path, int size) {
    if (!path || size <= 0) return 0;
    path[0] = '\0';
    int province = cityId / 100, n = cityId % 100;
    if (province < 1 || province > 3 || n < 1 || n > 10) {
        eng::log("city page: no picture for city %d", cityId);
        return 0;
    }
    std::snprintf(path, size, "%s%s", kFolders[province - 1], kCityFiles[province - 1][n - 1]);
    return 1;
}

void CCityStateCell::onEnter() {
    eng::Layer::onEnter();
    SetCity(m_nCityID);
}

// The province is taken from the number itself, not from m_nCityType. A number outside the tables
// leaves the page empty, because the old picture is already gone by then.
void CCityStateCell::SetCity(int cityId) {
    m_nCityID = cityId;
    removeChildByTag(kTagPicture);
    char path[kPathSize];
    if (!GetFileName(cityId, path, sizeof path)) return;
    eng::Size win = eng::Director::instance().winSize();
    eng::Size sc = GlobalUtil::getScaleValue();
    eng::Ref<eng::Sprite> pic = eng::Sprite::create(path);
    // The anchor is the upper left corner, so the picture hangs down from its point at three
    // quarters of the window height, and its length does not shift the top.
    pic->setAnchorPoint({0, 1});
    m_ptPic = {0.145f * win.width, 0.75f * win.height};
    pic->setPosition(m_ptPic);
    pic->setScale(sc.width, sc.height);
    m_fPicHeight = pic->getContentSize().height * sc.height;
    addChild(pic, 0, kTagPicture);
}
