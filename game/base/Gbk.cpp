#include "base/Gbk.h"

#include <iconv.h>

#include <vector>

namespace {

// Opening a converter looks its modules up every time; every question puts up
// about ten texts, so the handles stay open, one per direction and thread.
class CConverters {
public:
    ~CConverters() {
        for (auto& c : m_List) iconv_close(c.cd);
    }
    iconv_t Get(const char* from, const char* to) {
        for (auto& c : m_List)
            if (c.from == from && c.to == to) {
                iconv(c.cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
                return c.cd;
            }
        iconv_t cd = iconv_open(to, from);
        if (cd != reinterpret_cast<iconv_t>(-1)) m_List.push_back({from, to, cd});
        return cd;
    }

private:
    struct tagConverter {
        std::string from, to;
        iconv_t cd;
    };
    std::vector<tagConverter> m_List;
};

}  // namespace

bool ConvertText(const std::string& in, std::string& out, const char* from, const char* to) {
    thread_local CConverters converters;
    iconv_t cd = converters.Get(from, to);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Four bytes out for each byte in covers every pair of GBK, GB18030 and UTF-8.
    thread_local std::vector<char> buf;
    buf.assign(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0;
    if (ok) ok = iconv(cd, nullptr, nullptr, &dst, &dstLeft) != static_cast<size_t>(-1);
    if (ok) out.assign(buf.data(), static_cast<size_t>(dst - buf.data()));
    return ok;
}
