// Placeholder art: every picture kind of the manifest drawn with cairo and pango.
#pragma once

#include <cairo.h>

#include <map>
#include <string>

#include "Data.h"
#include "Manifest.h"

namespace resgen {

struct ArtContext {
    std::map<int, CityText> cityTexts;    // from content/cities
    std::map<int, std::string> cityNames; // from the manifest's city lines
    Tracks tracks;
};

// Draws one picture of e.w x e.h pixels (variant applied). Returns nullptr and
// fills `error` when the entry cannot be drawn.
cairo_surface_t* drawEntry(const Entry& e, const ArtContext& ctx, std::string& error);

}  // namespace resgen
