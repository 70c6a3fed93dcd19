/*
 * Each web operation takes its answer from the substitute host, then opens the address in a new
 * tab; the answer is returned unchanged even if opening fails.
 */
#include "platform/web/WebHost.h"

#include <emscripten.h>

namespace host {

EM_JS(void, laotie_open_tab, (const char* url), {
    var u = UTF8ToString(url);
    try {
        window.open(u, "_blank", "noopener");
    } catch (e) {
        console.log("laotie: cannot open " + u + ": " + e);
    }
});

// A null address is passed on as an empty string.
void openInNewTab(const char* url) { laotie_open_tab(url ? url : ""); }

int WebHost::TCPSocketDownLoad(const char* url) {
    int answer = CSubstituteHost::TCPSocketDownLoad(url);
    openInNewTab(url);
    return answer;
}

int WebHost::TCPSocketGoUrl(const char* url) {
    int answer = CSubstituteHost::TCPSocketGoUrl(url);
    openInNewTab(url);
    return answer;
}

}  // namespace host
