// The headless runner draws into an EGL off-screen framebuffer.
#include "platform/headless/EglOffscreen.h"
#include "platform/headless/ScriptRunner.h"

namespace host {
namespace {

class EglFrameTarget : public FrameTarget {
public:
    bool create(int width, int height, std::string* error) override { return egl_.create(width, height, error); }
    bool makeCurrent() override { return egl_.makeCurrent(); }

private:
    EglOffscreen egl_;
};

}  // namespace

std::unique_ptr<FrameTarget> makeFrameTarget() { return std::make_unique<EglFrameTarget>(); }

}  // namespace host
