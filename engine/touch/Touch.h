#pragma once
// One finger on the screen, in window pixels (origin bottom-left, y up).
#include "engine/base/Types.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previous;
    Vec2 start;

    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
};

}  // namespace eng
