/*
 * Turns the game's web and share requests into desktop actions through the two optional callbacks,
 * after the substitute host has handled the call. A web request reaches the opener when the
 * substitute answered 1. A share copies one text, and a successful copy puts a notice on the
 * running scene.
 */
#include "platform/headless/PlayHost.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"

namespace host {
namespace {

constexpr float kNoticeSeconds = 2.5f;
constexpr float kNoticeFontSize = 20;

}  // namespace

// With no opener, or an answer other than 1, the substitute's answer passes through. A failed
// opener turns 1 into 0, so the game hears of the failure.
int PlayHost::open(const char* url, int answer) {
    if (!openUrl || answer != 1) return answer;
    if (openUrl(url)) return answer;
    eng::log("host: could not open %s in the browser", url);
    return 0;
}

int PlayHost::TCPSocketDownLoad(const char* url) { return open(url, CSubstituteHost::TCPSocketDownLoad(url)); }

int PlayHost::TCPSocketGoUrl(const char* url) { return open(url, CSubstituteHost::TCPSocketGoUrl(url)); }

std::string PlayHost::shareText(int index) {
    static const char* const kTexts[5] = {
        "我在玩《老铁 · 东北话大挑战》，东北话你能听懂几句？一起来闯关吧！",
        "“嘎哈呢？”“唠嗑呢！”《老铁 · 东北话大挑战》，测测你是不是半个东北人。",
        "从沈阳到漠河，三十座城市一路答过去，《老铁 · 东北话大挑战》等你来。",
        "秃噜皮、埋汰、得劲儿……这些东北话你都会吗？来《老铁 · 东北话大挑战》试试！",
        "老铁，没毛病！我在《老铁 · 东北话大挑战》里闯关，你也来整两把？",
    };
    // Out-of-range indexes fall back to the first text, so 5 or -1 gives text 0.
    if (index < 0 || index > 4) index = 0;
    return kTexts[index];
}

void PlayHost::SinaShare(int index) {
    CSubstituteHost::SinaShare(index);
    if (!copyText) return;
    if (!copyText(shareText(index))) {
        eng::log("host: could not copy the share text");
        return;
    }
    showNotice(kCopiedNotice);
}

void showNotice(const std::string& text) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (!scene) return;
    // A second share replaces the notice still showing, so two never overlap.
    if (eng::Node* old = scene->getChildByTag(PlayHost::kNoticeTag)) old->removeFromParent();
    const eng::Size win = eng::Director::instance().getWinSize();
    // In a window 480 wide the box is 432 by 44 and starts at x = 24.
    const float w = win.width * 0.9f, h = kNoticeFontSize * 2.2f;
    eng::Ref<eng::LayerColor> box = eng::LayerColor::create({0, 0, 0, 190}, w, h);
    box->setPosition((win.width - w) / 2, win.height * 0.19f);  // above the title's bottom buttons
    eng::Ref<eng::Label> label = eng::Label::create(text, "Marker Felt", kNoticeFontSize);
    label->setPosition(w / 2, h / 2);
    box->addChild(label);
    eng::Node* node = box.get();
    box->runAction(eng::Sequence::create(eng::DelayTime::create(kNoticeSeconds),
                                         eng::CallFunc::create([node] { node->removeFromParent(); })));
    scene->addChild(box, 100000, PlayHost::kNoticeTag);
}

}  // namespace host
