#include "engine/file/Plist.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace eng {

const PlistValue* PlistValue::find(const std::string& key) const {
    if (kind != Kind::Dict) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

std::string PlistValue::asString() const {
    switch (kind) {
        case Kind::Bool: return boolean ? "true" : "false";
        default: return str;
    }
}

double PlistValue::asNumber() const {
    switch (kind) {
        case Kind::Integer:
        case Kind::Real: return number;
        case Kind::Bool: return boolean ? 1 : 0;
        case Kind::String: return std::strtod(str.c_str(), nullptr);
        default: return 0;
    }
}

bool PlistValue::asBool() const {
    switch (kind) {
        case Kind::Bool: return boolean;
        case Kind::Integer:
        case Kind::Real: return number != 0;
        case Kind::String: return str == "true" || str == "YES" || str == "yes" || str == "1";
        default: return false;
    }
}

namespace {

class Parser {
public:
    explicit Parser(const std::string& s) : s_(s) {}

    bool parseDocument(PlistValue& out) {
        // Skip the prolog, doctype and comments up to <plist> or a bare value.
        for (;;) {
            skipSpace();
            if (at("<?")) {
                if (!skipPast("?>")) return fail("unterminated <?");
            } else if (at("<!--")) {
                if (!skipPast("-->")) return fail("unterminated comment");
            } else if (at("<!")) {
                if (!skipPast(">")) return fail("unterminated <!");
            } else {
                break;
            }
        }
        std::string name;
        bool selfClosing;
        size_t save = pos_;
        if (!readTag(name, selfClosing)) return fail("no root element");
        if (name == "plist") {
            if (selfClosing) return fail("empty plist");
            skipMisc();
            if (!parseValue(out)) return false;
            skipMisc();
            return expectClose("plist");
        }
        pos_ = save;
        return parseValue(out);
    }

    std::string error;

private:
    bool fail(const std::string& why) {
        if (error.empty()) error = why + " at byte " + std::to_string(pos_);
        return false;
    }
    bool at(const char* lit) const { return s_.compare(pos_, std::strlen(lit), lit) == 0; }
    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool skipPast(const char* lit) {
        size_t e = s_.find(lit, pos_);
        if (e == std::string::npos) return false;
        pos_ = e + std::strlen(lit);
        return true;
    }
    // Whitespace and comments between elements.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (at("<!--")) {
                if (!skipPast("-->")) {
                    pos_ = s_.size();
                    return;
                }
                continue;
            }
            return;
        }
    }
    // <name attr="..."> or <name/>; leaves pos_ after '>'.
    bool readTag(std::string& name, bool& selfClosing) {
        skipMisc();
        if (pos_ >= s_.size() || s_[pos_] != '<') return false;
        size_t e = s_.find('>', pos_);
        if (e == std::string::npos) return false;
        std::string inner = s_.substr(pos_ + 1, e - pos_ - 1);
        pos_ = e + 1;
        selfClosing = !inner.empty() && inner.back() == '/';
        if (selfClosing) inner.pop_back();
        size_t n = 0;
        while (n < inner.size() && !std::isspace(static_cast<unsigned char>(inner[n]))) ++n;
        name = inner.substr(0, n);
        return !name.empty();
    }
    bool expectClose(const std::string& name) {
        skipMisc();
        std::string close = "</" + name;
        if (!at(close.c_str())) return fail("expected </" + name + ">");
        pos_ += close.size();
        skipSpace();
        if (pos_ >= s_.size() || s_[pos_] != '>') return fail("bad closing tag");
        ++pos_;
        return true;
    }
    // Character data up to the next '<', with entities decoded.
    bool readText(std::string& out) {
        size_t e = s_.find('<', pos_);
        if (e == std::string::npos) return fail("unterminated text");
        out = decode(s_.substr(pos_, e - pos_));
        pos_ = e;
        // CDATA sections inside text.
        while (at("<![CDATA[")) {
            size_t c = s_.find("]]>", pos_);
            if (c == std::string::npos) return fail("unterminated CDATA");
            out += s_.substr(pos_ + 9, c - pos_ - 9);
            pos_ = c + 3;
            size_t n = s_.find('<', pos_);
            if (n == std::string::npos) return fail("unterminated text");
            out += decode(s_.substr(pos_, n - pos_));
            pos_ = n;
        }
        return true;
    }
    static std::string decode(const std::string& in) {
        std::string out;
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] != '&') {
                out += in[i];
                continue;
            }
            size_t semi = in.find(';', i);
            if (semi == std::string::npos) {
                out += in[i];
                continue;
            }
            std::string ent = in.substr(i + 1, semi - i - 1);
            if (ent == "lt") out += '<';
            else if (ent == "gt") out += '>';
            else if (ent == "amp") out += '&';
            else if (ent == "quot") out += '"';
            else if (ent == "apos") out += '\'';
            else if (!ent.empty() && ent[0] == '#') {
                unsigned long cp = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X')
                                       ? std::strtoul(ent.c_str() + 2, nullptr, 16)
                                       : std::strtoul(ent.c_str() + 1, nullptr, 10);
                appendUtf8(out, cp);
            } else {
                out += in.substr(i, semi - i + 1);
            }
            i = semi;
        }
        return out;
    }
    static void appendUtf8(std::string& o, unsigned long cp) {
        if (cp < 0x80) o += static_cast<char>(cp);
        else if (cp < 0x800) {
            o += static_cast<char>(0xC0 | (cp >> 6));
            o += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            o += static_cast<char>(0xE0 | (cp >> 12));
            o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            o += static_cast<char>(0xF0 | (cp >> 18));
            o += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool parseValue(PlistValue& v) {
        if (++depth_ > 200) return fail("nesting too deep");
        bool ok = parseValueInner(v);
        --depth_;
        return ok;
    }

    bool parseValueInner(PlistValue& v) {
        std::string name;
        bool selfClosing;
        if (!readTag(name, selfClosing)) return fail("expected a value");
        if (name == "true" || name == "false") {
            v.kind = PlistValue::Kind::Bool;
            v.boolean = name == "true";
            return selfClosing || expectClose(name);
        }
        if (name == "dict") {
            v.kind = PlistValue::Kind::Dict;
            if (selfClosing) return true;
            for (;;) {
                skipMisc();
                if (at("</")) return expectClose("dict");
                std::string k;
                bool sc;
                if (!readTag(k, sc) || k != "key") return fail("expected <key>");
                std::string key;
                if (!sc) {
                    if (!readText(key) || !expectClose("key")) return false;
                }
                PlistValue child;
                if (!parseValue(child)) return false;
                v.dict[key] = std::move(child);
            }
        }
        if (name == "array") {
            v.kind = PlistValue::Kind::Array;
            if (selfClosing) return true;
            for (;;) {
                skipMisc();
                if (at("</")) return expectClose("array");
                PlistValue child;
                if (!parseValue(child)) return false;
                v.array.push_back(std::move(child));
            }
        }
        std::string text;
        if (!selfClosing) {
            if (!readText(text) || !expectClose(name)) return false;
        }
        if (name == "string" || name == "date" || name == "data") {
            v.kind = PlistValue::Kind::String;
            v.str = text;
            return true;
        }
        if (name == "integer" || name == "real") {
            v.kind = name == "integer" ? PlistValue::Kind::Integer : PlistValue::Kind::Real;
            v.str = text;
            v.number = std::strtod(text.c_str(), nullptr);
            return true;
        }
        return fail("unknown element <" + name + ">");
    }

    const std::string& s_;
    size_t pos_ = 0;
    int depth_ = 0;
};

// Numbers of a "{a,b}" / "{{a,b},{c,d}}" string, braces and spaces ignored.
bool numbers(const std::string& s, float* out, int count) {
    int n = 0;
    const char* p = s.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        char* end;
        double v = std::strtod(p, &end);
        if (end == p) return false;
        if (n >= count) return false;
        out[n++] = static_cast<float>(v);
        p = end;
    }
    return n == count;
}

}  // namespace

bool parsePlist(const std::string& xml, PlistValue& out, std::string* error) {
    Parser p(xml);
    out = PlistValue();
    bool ok = p.parseDocument(out);
    if (!ok && error) *error = p.error;
    return ok;
}

bool parsePlistPoint(const std::string& s, Vec2& out) {
    float v[2];
    if (!numbers(s, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

bool parsePlistSize(const std::string& s, Size& out) {
    float v[2];
    if (!numbers(s, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

bool parsePlistRect(const std::string& s, Rect& out) {
    float v[4];
    if (!numbers(s, v, 4)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace eng
