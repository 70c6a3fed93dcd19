#include "engine/render/TextRenderer.h"

namespace eng {

Image renderText(const std::string&, const TextStyle&) { return {}; }
Size measureText(const std::string&, const TextStyle&) { return {}; }
std::string resolveFontFile(const std::string&) { return {}; }

}  // namespace eng
