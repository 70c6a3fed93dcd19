/*
 * Builds the strip of three province pages and drops the locks of a page whose unlocking has not
 * been shown yet. The page step is worked out in the constructor, the rest on first entry, when
 * the saved record decides each page's status picture, locks and enabled item. The locks then fall
 * in a chain, left, right, centre, each move starting the next through a callback. All of it acts
 * on the page in m_nIndex, which must therefore be set before the layer enters.
 */
#include "map/SelectLayer.h"

#include "base/GlobalUtil.h"
#include "engine/action/Actions.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "state/GameRecord.h"

namespace {
const char* const kPageFrame = "SelGameCenter.png";
const char* const kItemFrames[3] = {"SelGame_liaoning.png", "SelGame_jilin.png", "SelGame_heilongjiang.png"};
const char* const kClassFrames[3] = {"SelGame_SClass.png", "SelGame_MClass.png", "SelGame_HClass.png"};
}  // namespace

CSelectLayer::CSelectLayer(std::function<void(eng::Node*)> onItem) : m_fnItem(std::move(onItem)) {
    // The step is known before the pages exist: the screen places the strip by it.
    eng::SpriteFrame* page = eng::SpriteFrameCache::instance().spriteFrameByName(kPageFrame);
    // A frame 480 wide at scale 1.5 gives a step of 720, so page 3 is centred at 1440. The fixed
    // width serves when the frame is not in the cache.
    float ws = page ? page->originalSize().width : 480.0f;
    m_dPageWidth = ws * GlobalUtil::getScaleValue().width;
}

eng::Ref<CSelectLayer> CSelectLayer::create(std::function<void(eng::Node*)> onItem) {
    return eng::Ref<CSelectLayer>(new CSelectLayer(std::move(onItem)));
}

void CSelectLayer::onEnter() {
    eng::Layer::onEnter();
    // The pages remain children when the layer leaves, so building again on a later entry would
    // double them.
    if (!m_bBuilt) {
        m_bBuilt = true;
        BuildPages();
    }
}

void CSelectLayer::BuildPages() {
    eng::Size sc = GlobalUtil::getScaleValue();
    float hs = 0;
    for (int k = 1; k <= kPageCount; ++k) {
        eng::Ref<eng::Sprite> page = eng::Sprite::createWithSpriteFrameName(kPageFrame);
        page->setScale(sc.width, sc.height);
        page->setPosition(PageCenterX(k), 0);
        // Scaled page height, used below to set the class label and the status picture 0.32 of it
        // above and below the centre: 500 gives 160 and -160.
        hs = page->getContentSize().height * sc.height;
        if (k == 1)
            addChild(page, 0, kTagFirstPage);
        else
            addChild(page, 0);
        m_pPage[k - 1] = page.get();
    }

    std::vector<eng::Ref<eng::MenuItem>> items;
    for (int k = 1; k <= kPageCount; ++k) {
        eng::Ref<eng::MenuItemImage> it = eng::MenuItemImage::createWithFrames(
            kItemFrames[k - 1], kItemFrames[k - 1], "", [this](eng::Node* sender) {
                if (m_fnItem) m_fnItem(sender);
            });
        it->setScale(sc.width, sc.height);
        it->setPosition(PageCenterX(k), 0);
        // Consecutive tags 8, 9 and 10 let the screen layer work out the province by subtraction.
        it->setTag(kTagLiaoning + k - 1);
        m_pItem[k - 1] = it.get();
        items.push_back(it);
    }
    eng::Ref<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);

    for (int k = 1; k <= kPageCount; ++k) {
        eng::Ref<eng::Sprite> label = eng::Sprite::createWithSpriteFrameName(kClassFrames[k - 1]);
        label->setScale(sc.width, sc.height);
        label->setPosition(PageCenterX(k), 0.32f * hs);
        addChild(label, 1);
    }

    auto status = [&](int k, const char* frame) {
        eng::Ref<eng::Sprite> sp = eng::Sprite::createWithSpriteFrameName(frame);
        sp->setScale(sc.width, sc.height);
        sp->setPosition(PageCenterX(k), -0.32f * hs);
        addChild(sp, 0);
    };
    status(1, "SelGame_NoLock.png");

    GlobalGameRecord.LoadRecord();
    for (int k = 2; k <= kPageCount; ++k) {
        const tagProvinceRecord& prov = GlobalGameRecord.m_GameRecord.Provinces[k - 1];
        // Once the unlocking has been shown the page gets no locks, and its m_pLock row stays
        // null, which HasLocks reports.
        if (prov.bUnlockShown) {
            status(k, "SelGame_NoLock.png");
            continue;
        }
        if (prov.bUnlocked) {
            status(k, "SelGame_NoLock.png");
        } else {
            status(k, "SelGame_Lock.png");
            m_pItem[k - 1]->setEnabled(false);
        }
        // Same order as kLeft, kRight and kCenter, because part is also the index into m_pLock. A
        // page unlocked but not yet shown gets its locks too, so that they can fall.
        const char* const lockFrames[3] = {"SelGameLeftLock.png", "SelGameRightLock.png", "SelGameCenterLock.png"};
        for (int part = 0; part < 3; ++part) {
            eng::Ref<eng::Sprite> lock = eng::Sprite::createWithSpriteFrameName(lockFrames[part]);
            lock->setScale(sc.width, sc.height);
            lock->setPosition(PageCenterX(k), 0);
            addChild(lock, 1);
            m_pLock[k - 2][part] = lock.get();
        }
    }

    GlobalGameRecord.LoadRecord();
    if (m_nIndex < 1 || m_nIndex > kPageCount) return;
    if (GlobalGameRecord.m_GameRecord.Provinces[m_nIndex - 1].bUnlockShown == 0) {
        GlobalGameRecord.LoadRecord();
        // Saved before the animation starts, so it is not repeated on the next visit even if the
        // player leaves halfway. Page 1 is marked as well, though it has no locks to move.
        GlobalGameRecord.m_GameRecord.Provinces[m_nIndex - 1].bUnlockShown = 1;
        GlobalGameRecord.SaveRecord();
        LockAnimation();
    }
}

eng::MenuItem* CSelectLayer::GetProvinceItem(int province) const {
    if (province < 1 || province > kPageCount) return nullptr;
    return m_pItem[province - 1];
}

bool CSelectLayer::HasLocks(int page) const {
    if (page < 2 || page > kPageCount) return false;
    // Testing one lock is enough, since the three of a page are created together.
    return m_pLock[page - 2][kCenter] != nullptr;
}

void CSelectLayer::LockAnimation() {
    // Page 1 has no locks to drop.
    if (!HasLocks(m_nIndex)) return;
    float h = eng::Director::instance().winSize().height;
    // The chain takes 1 + 1 + 2 = 4 seconds. Targets are strip coordinates: with the strip at
    // 0.545 of the screen height, y = -0.5 * h ends at 0.045 of it, near the bottom edge.
    m_pLock[LockRow()][kLeft]->runAction(eng::Sequence::create(
        eng::MoveTo::create(kLockMove1, {-0.5f * h, -0.5f * h}),
        eng::CallFunc::create([this] { DownLockRight(); })));
}

void CSelectLayer::DownLockRight() {
    if (!HasLocks(m_nIndex)) return;
    eng::Size win = eng::Director::instance().winSize();
    // Page 3 lies further along the strip than page 2, so its right lock needs a larger x.
    float x = m_nIndex == 2 ? 1.5f * win.width : 2.0f * win.width;
    m_pLock[LockRow()][kRight]->runAction(eng::Sequence::create(
        eng::MoveTo::create(kLockMove2, {x, -0.5f * win.height}),
        eng::CallFunc::create([this] { DownLockCenter(); })));
}

void CSelectLayer::DownLockCenter() {
    if (!HasLocks(m_nIndex)) return;
    float h = eng::Director::instance().winSize().height;
    eng::Sprite* centre = m_pLock[LockRow()][kCenter];
    // Keeps its own x, so the centre lock falls straight down.
    centre->runAction(eng::MoveTo::create(kLockMove3, {centre->getPositionX(), -0.5f * h}));
    if (m_pItem[m_nIndex - 1]) m_pItem[m_nIndex - 1]->setVisible(true);
}
