/*
 * Keeps a copy of five question records and, on entering, turns each key word into a centred
 * label, stacked downward at a fixed row distance.
 */
#include "book/NoteCell.h"

#include <cmath>
#include <cstring>

#include "base/GlobalUtil.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"

eng::Ref<CNoteCell> CNoteCell::create() { return eng::Ref<CNoteCell>(new CNoteCell()); }

CNoteCell::CNoteCell() { m_dMoveWidth = RowStep(); }

// Rounded down: a vertical factor of 1.1 gives 57.2, so the rows lie 57 apart.
double CNoteCell::RowStep() { return std::floor(GlobalUtil::getScaleValue().height * kRowDesignHeight); }

// Call it before onEnter, which builds the labels from this copy. The source must hold five full
// records, as the whole array is copied; null leaves the old ones.
void CNoteCell::setTagDictionary(const tagReadBase* questions) {
    if (!questions) return;
    std::memcpy(m_TagDictionary, questions, sizeof m_TagDictionary);
}

void CNoteCell::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    m_dMoveWidth = RowStep();
    for (int i = 0; i < kWordCount; ++i) {
        const tagReadBase& q = m_TagDictionary[i];
        // The field may be full to the last byte; never read past it.
        std::string key(q.qkey, strnlen(q.qkey, sizeof q.qkey));
        GBKToUTF8(key, "gb18030", "utf-8");
        eng::Ref<eng::Label> label =
            eng::Label::create(key, "Marker Felt", kFontSize, eng::Size(win.width, 0), eng::HAlign::Center);
        label->setScale(sc.width, sc.height);
        // Row 0 sits at height 0 and the later rows below it: with a step of 57, row 2 is at -114.
        label->setPosition(win.width * 0.09f, static_cast<float>(-i * m_dMoveWidth));
        addChild(label, kZWord);
    }
}
