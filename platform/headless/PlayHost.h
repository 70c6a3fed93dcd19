#pragma once
// The host operations off Android. The web operations hand their address to
// an opener (the desktop's browser; none headless or with --no-open, where
// they only log), the share button copies one of the share texts to a
// clipboard and says so on screen; everything else logs like the substitute.
#include <functional>
#include <string>

#include "game/app/Host.h"

namespace host {

class PlayHost : public CSubstituteHost {
public:
    // Each returns false when it could not do its job. Empty: log only.
    std::function<bool(const std::string& url)> openUrl;
    std::function<bool(const std::string& text)> copyText;

    int TCPSocketDownLoad(const char* url) override;
    int TCPSocketGoUrl(const char* url) override;
    void SinaShare(int index) override;

    // The five share texts the title's button cycles through (index 0 to 4).
    static std::string shareText(int index);
    // Shown over the running screen for a moment after a share.
    static constexpr const char* kCopiedNotice = "分享文字已复制，粘贴到微博或微信就能分享";
    static constexpr int kNoticeTag = 0x5e4a;

private:
    int open(const char* url, int answer);
};

// A short line over the running screen (above everything, bottom centre),
// gone after a few seconds of game time or with the screen.
void showNotice(const std::string& text);

}  // namespace host
