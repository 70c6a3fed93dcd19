#pragma once
// The web page's host: the two web operations open their address in a new
// tab; everything else is answered as the substitute host does (and logged
// to the browser's console through the engine log).
#include "game/base/HostBridge.h"

namespace host {

class WebHost : public CSubstituteHost {
public:
    int TCPSocketDownLoad(const char* url) override;
    int TCPSocketGoUrl(const char* url) override;
};

// Opens the address in a new tab (a popup blocker may refuse it).
void openInNewTab(const char* url);

}  // namespace host
