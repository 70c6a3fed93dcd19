#pragma once
// The notebook's word wheel: the key words of the five questions of a round,
// one row each, moved as a whole by the notebook.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "questions/ReadBase.h"

class CNoteCell : public eng::Layer {
public:
    enum { kWordCount = 5 };
    enum { kZWord = 2 };
    static constexpr float kRowDesignHeight = 52.0f;
    static constexpr float kFontSize = 30.0f;

    static eng::Ref<CNoteCell> create();
    const char* gameClassName() const override { return "CNoteCell"; }

    void onEnter() override;

    void setTagDictionary(const tagReadBase* questions);  // the five records
    double getMoveWidth() const { return m_dMoveWidth; }
    // The row distance for the current window: vertical factor × 52, whole pixels.
    static double RowStep();

protected:
    CNoteCell();

private:
    tagReadBase m_TagDictionary[kWordCount] = {};
    double m_dMoveWidth = 0;
};
