/*
 * Builds a dialog from its control records and decides who gets each touch while it shows. The
 * owner first registers itself and adds records; onEnter then turns them into sprites and menu
 * items and stores each node in its record. Touches reach onTouchBegan first, which lets the owner
 * or a button have them, or hides the dialog. A pressed button comes back through backCallback,
 * which hands its tag to the owner. The by-tag and by-name calls change record and node through
 * the same helpers.
 */
#include "ui/MaskDialog.h"

#include "base/GlobalUtil.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprite/Sprite.h"
#include "engine/touch/TouchDispatcher.h"

void tagMaskDlgCtlInfo::Clear() {
    // The record never took a reference of its node (the dialog's child
    // tree holds it), so it is only forgotten here.
    *this = tagMaskDlgCtlInfo();
}

namespace {

// With fromFile false the name must be a frame in an atlas that is already loaded when the dialog
// is entered.
eng::Ref<eng::Sprite> MakePicture(const std::string& name, bool fromFile) {
    return fromFile ? eng::Sprite::create(name) : eng::Sprite::createWithSpriteFrameName(name);
}

// The dialog's buttons answer at the dialog's own priority, right after the
// dialog itself: a screen button lying under a dialog button (registered
// earlier at the menus' -128) would otherwise take the press.
class CMaskDlgMenu : public eng::Menu {
public:
    static eng::Ref<CMaskDlgMenu> create(const std::vector<eng::Ref<eng::MenuItem>>& items) {
        eng::Ref<CMaskDlgMenu> m(new CMaskDlgMenu());
        for (auto& i : items)
            if (i) m->addChild(i);
        return m;
    }
    void registerWithTouchDispatcher() override {
        eng::TouchDispatcher::instance().addTargetedDelegate(this, CMaskDialog::kTouchPriority, true);
    }
};

eng::Ref<eng::Node> MakeOptionalPicture(const std::string& name, bool fromFile) {
    // An empty name means the button has no such picture. AddButton leaves strDisabled empty, so
    // its buttons are built with null for the disabled state.
    if (name.empty()) return nullptr;
    return MakePicture(name, fromFile);
}

}  // namespace

eng::Ref<CMaskDialog> CMaskDialog::create() { return eng::Ref<CMaskDialog>(new CMaskDialog()); }

CMaskDialog::CMaskDialog() = default;

// The owner is kept as a plain pointer and must stay alive as long as the dialog can call it. The
// kind has to be one that OwnerListens accepts, or the owner hears nothing.
void CMaskDialog::SetCallBackObject(CMaskDlgOwner* owner, int kind) {
    m_pCallBackObj = owner;
    m_nCallBackType = kind;
}

bool CMaskDialog::AddCtlInfo(tagMaskDlgCtlInfo& info) {
    // The record is copied, so the caller may reuse its own. Controls must be added before the
    // dialog is entered, because only onEnter builds nodes.
    m_vecCtlInfo.push_back(info);
    return true;
}

void CMaskDialog::AddPicture(const std::string& name, eng::Vec2 pos, int zOrder, bool fromFile, int tag,
                             bool visible) {
    tagMaskDlgCtlInfo info;
    info.nType = tagMaskDlgCtlInfo::kTypePicture;
    info.bFromFile = fromFile;
    info.bVisible = visible;
    info.strNormal = name;
    info.ptPos = pos;
    info.nZOrder = zOrder;
    info.nTag = tag;
    AddCtlInfo(info);
}

void CMaskDialog::AddButton(const std::string& normal, const std::string& selected, eng::Vec2 pos, int tag,
                            bool fromFile) {
    tagMaskDlgCtlInfo info;
    info.nType = tagMaskDlgCtlInfo::kTypeButton;
    info.bFromFile = fromFile;
    info.strNormal = normal;
    info.strSelected = selected;
    info.ptPos = pos;
    info.nTag = tag;
    AddCtlInfo(info);
}

void CMaskDialog::onEnter() {
    eng::Layer::onEnter();
    // Touch is switched on before the menu is added below, so that the dialog comes ahead of its
    // own buttons at their shared priority of -129.
    setTouchEnabled(true);
    const eng::Size sc = GlobalUtil::getScaleValue();

    std::vector<eng::Ref<eng::MenuItem>> buttons;
    // The loop needs a reference, not a copy, because the built node is stored back into the
    // record for the later visibility and enable calls.
    for (tagMaskDlgCtlInfo& info : m_vecCtlInfo) {
        if (info.nType == tagMaskDlgCtlInfo::kTypePicture) {
            eng::Ref<eng::Sprite> s = MakePicture(info.strNormal, info.bFromFile);
            s->setPosition(info.ptPos);
            s->setScale(sc.width, sc.height);
            addChild(s, info.nZOrder, info.nTag);
            info.pNode = s.get();
        } else if (info.nType == tagMaskDlgCtlInfo::kTypeButton) {
            eng::Ref<eng::MenuItemImage> item = eng::MenuItemImage::createWithSprites(
                MakePicture(info.strNormal, info.bFromFile), MakeOptionalPicture(info.strSelected, info.bFromFile),
                MakeOptionalPicture(info.strDisabled, info.bFromFile),
                [this](eng::Node* sender) { backCallback(sender); });
            item->setPosition(info.ptPos);
            item->setScale(sc.width, sc.height);
            item->setTag(info.nTag);
            buttons.push_back(item);
            info.pNode = item.get();
        }
    }
    // Without buttons there is no menu, m_pMenu stays null and onTouchBegan skips its button
    // search.
    if (!buttons.empty()) {
        eng::Ref<eng::Menu> menu = CMaskDlgMenu::create(buttons);
        // With the menu at the origin, the positions in the records hold for the items unchanged.
        menu->setPosition(0, 0);
        m_pMenu = menu.get();
        addChild(menu, kZMenu);
    }
}

void CMaskDialog::onExit() {
    // The records hold plain pointers to the nodes, so they are dropped with the stay on screen.
    // Afterwards lookups by tag or name find nothing and the setters return false.
    m_vecCtlInfo.clear();
    eng::Layer::onExit();
}

void CMaskDialog::registerWithTouchDispatcher() {
    eng::TouchDispatcher::instance().addTargetedDelegate(this, kTouchPriority, true);
}

// False passes the touch on and leaves the dialog as it is: when it is hidden, when the owner's
// filter claims the point, or when an active button lies there. Any other touch hides the dialog
// and is claimed, and since the dialog is registered as swallowing, nothing behind it reacts.
bool CMaskDialog::onTouchBegan(eng::Touch* touch) {
    if (!touch || !isVisibleInTree()) return false;
    const eng::Vec2 p = touch->getLocation();
    if (GetCallBackTouchFilter(p)) return false;
    if (m_pMenu) {
        for (const tagMaskDlgCtlInfo& info : m_vecCtlInfo) {
            // A hidden or disabled button does not count as a target, so a press on it closes the
            // dialog just like a press on the background.
            if (info.nType != tagMaskDlgCtlInfo::kTypeButton || !info.bVisible || !info.bEnable) continue;
            // The item is found by its tag, so the buttons of one dialog need different tags.
            eng::Node* item = m_pMenu->getChildByTag(info.nTag);
            if (item && item->worldBoundingBox().contains(p)) return false;  // the menu presses it
        }
    }
    setVisible(false);
    return true;
}

// A call needs both an owner and a known kind. The initial -1 and the unused value 3 end in the
// default case and keep the owner silent.
bool CMaskDialog::OwnerListens() const {
    if (!m_pCallBackObj) return false;
    switch (m_nCallBackType) {
        case kOwnerResultOfProvice:
        case kOwnerSkillUpgrade:
        case kOwnerToolShop:
        case kOwnerSetGame:
        case kOwnerShop:
            return true;
        default:
            return false;
    }
}

void CMaskDialog::backCallback(eng::Node* sender) {
    if (!sender || !OwnerListens()) return;
    // Only the tag is reported and the return value is ignored. The dialog stays open unless the
    // owner hides it.
    m_pCallBackObj->OnMaskDlgCallBack(sender->getTag());
}

bool CMaskDialog::GetCallBackTouchFilter(eng::Vec2 point) {
    return OwnerListens() && m_pCallBackObj->OnMaskDlgTouchFilter(point);
}

// The first record with the tag wins. Pictures added without a tag share tag 0, so asking for 0
// gives the earliest of them. The pointer leads into the vector and must not be kept across an
// AddCtlInfo, which may move the records.
tagMaskDlgCtlInfo* CMaskDialog::FindByTag(int tag) {
    for (tagMaskDlgCtlInfo& info : m_vecCtlInfo)
        if (info.nTag == tag) return &info;
    return nullptr;
}

tagMaskDlgCtlInfo* CMaskDialog::FindByName(const std::string& name) {
    for (tagMaskDlgCtlInfo& info : m_vecCtlInfo)
        if (info.strNormal == name) return &info;
    return nullptr;
}

bool CMaskDialog::SetVisible(tagMaskDlgCtlInfo* info, bool visible) {
    if (!info) return false;
    // The record has to change along with the node, because onTouchBegan reads the record to tell
    // which buttons are active.
    info->bVisible = visible;
    if (info->pNode) info->pNode->setVisible(visible);
    return true;
}

// The answer comes from the node, not from the record, so it is false for a control that has not
// been built yet.
bool CMaskDialog::GetVisible(const tagMaskDlgCtlInfo* info) {
    return info && info->pNode && info->pNode->isVisible();
}

bool CMaskDialog::SetEnable(tagMaskDlgCtlInfo* info, bool enable) {
    if (!info || info->nType != tagMaskDlgCtlInfo::kTypeButton) return false;
    info->bEnable = enable;
    // The cast gives null for a node that is not built, in which case only the record changes and
    // the call still returns true.
    if (auto* item = dynamic_cast<eng::MenuItem*>(info->pNode)) item->setEnabled(enable);
    return true;
}

bool CMaskDialog::GetEnable(const tagMaskDlgCtlInfo* info) {
    if (!info || info->nType != tagMaskDlgCtlInfo::kTypeButton) return false;
    auto* item = dynamic_cast<eng::MenuItem*>(info->pNode);
    return item && item->isEnabled();
}

// These calls pass on whatever the lookup gives, null included. The helpers answer null with
// false, so an unknown tag or name changes nothing.
bool CMaskDialog::SetCtlVisible(int tag, bool visible) { return SetVisible(FindByTag(tag), visible); }
bool CMaskDialog::GetCtlVisible(int tag) { return GetVisible(FindByTag(tag)); }
bool CMaskDialog::SetCtlEnable(int tag, bool enable) { return SetEnable(FindByTag(tag), enable); }
bool CMaskDialog::GetCtlEnable(int tag) { return GetEnable(FindByTag(tag)); }
bool CMaskDialog::SetCtlVisible(const std::string& name, bool visible) { return SetVisible(FindByName(name), visible); }
bool CMaskDialog::GetCtlVisible(const std::string& name) { return GetVisible(FindByName(name)); }
bool CMaskDialog::SetCtlEnable(const std::string& name, bool enable) { return SetEnable(FindByName(name), enable); }
bool CMaskDialog::GetCtlEnable(const std::string& name) { return GetEnable(FindByName(name)); }
