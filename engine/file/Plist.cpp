/*
 * Turns property list XML into a tree of PlistValue and converts its leaves to numbers, flags and
 * geometry. parsePlist has pugixml build a document, then Reader walks it recursively and fills
 * the caller's value in place. The first failure is recorded with its byte offset, and false is
 * passed up through every level. The geometry parsers work on strings taken from such a tree and
 * share one number scanner.
 */
#include "engine/file/Plist.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {

const PlistValue* PlistValue::find(const std::string& key) const {
    if (kind != Kind::Dict) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

// Dicts, arrays and empty values give the unused str, which parsing leaves empty. Numbers keep the
// text they were written with, so "1.50" does not become "1.5".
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
        // Takes the number at the start and ignores the rest: "12px" gives 12, "abc" gives 0.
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

bool PlistValue::toFloat(float& out) const {
    const double v = asNumber();
    // The range is checked on the double, before the cast. On failure out keeps its old value, so
    // a caller can preset a default.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

bool PlistValue::toInt(int& out) const {
    const double v = asNumber();
    // NaN fails both comparisons; the bounds keep the truncation defined.
    if (!(v > static_cast<double>(std::numeric_limits<int>::min()) - 1 &&
          v < static_cast<double>(std::numeric_limits<int>::max()) + 1))
        return false;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. This is why the bounds reach almost
    // one past each end of int: 2147483647.5 still fits.
    out = static_cast<int>(v);
    return true;
}

namespace {

// Limits the recursion in Reader::value, so deeply nested input ends in an error and not in a
// stack overflow. The outermost value has depth 0, so depth 200 is accepted and 201 is refused.
constexpr int kMaxDepth = 200;

bool blank(const char* s) {
    for (; *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s))) return false;
    return true;
}

struct Reader {
    std::string error;
    ptrdiff_t where = 0;  // byte offset of the node that failed, when known

    // Keeps the first reason only, which is the innermost one. It returns false so that callers
    // can write "return fail(...)".
    bool fail(const std::string& why, const pugi::xml_node& at) {
        if (error.empty()) {
            error = why;
            where = at.offset_debug();
        }
        return false;
    }

    // All character data of an element (text and CDATA pieces); false when
    // it holds an element.
    bool text(const pugi::xml_node& e, std::string& out) {
        out.clear();
        for (pugi::xml_node c : e.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                out += c.value();
            else if (c.type() == pugi::node_element)
                return fail("unexpected <" + std::string(c.name()) + "> in <" + e.name() + ">", c);
        }
        return true;
    }

    // The next element among siblings; stray text between elements is an error.
    bool nextElement(pugi::xml_node& n, const pugi::xml_node& parent) {
        // Moves the caller's n forward. True with a null n means that the siblings ran out, so
        // callers test the result first and n afterwards.
        for (; n; n = n.next_sibling()) {
            if (n.type() == pugi::node_element) return true;
            if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) && !blank(n.value()))
                return fail("unexpected text in <" + std::string(parent.name()) + ">", n);
        }
        return true;
    }

    // Expects a fresh v, since it sets only the fields of the kind it finds. After a failure v may
    // be partly filled.
    bool value(const pugi::xml_node& e, PlistValue& v, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep", e);
        const std::string name = e.name();
        if (name == "true" || name == "false") {
            v.kind = PlistValue::Kind::Bool;
            v.boolean = name == "true";
            return true;
        }
        if (name == "dict") {
            v.kind = PlistValue::Kind::Dict;
            pugi::xml_node n = e.first_child();
            // Each round takes one <key> and the value element after it, then goes on behind that
            // value. Blank text may stand between them.
            for (;;) {
                if (!nextElement(n, e)) return false;
                if (!n) return true;
                if (std::string(n.name()) != "key") return fail("expected <key>", n);
                std::string key;
                if (!text(n, key)) return false;
                pugi::xml_node val = n.next_sibling();
                if (!nextElement(val, e)) return false;
                if (!val) return fail("<key>" + key + "</key> has no value", n);
                PlistValue child;
                if (!value(val, child, depth + 1)) return false;
                // A repeated key replaces the earlier value, so the last one wins. The child is
                // stored only once it has been read completely.
                v.dict[key] = std::move(child);
                n = val.next_sibling();
            }
        }
        if (name == "array") {
            v.kind = PlistValue::Kind::Array;
            pugi::xml_node n = e.first_child();
            for (;;) {
                if (!nextElement(n, e)) return false;
                if (!n) return true;
                PlistValue child;
                if (!value(n, child, depth + 1)) return false;
                v.array.push_back(std::move(child));
                n = n.next_sibling();
            }
        }
        std::string t;
        if (name == "string" || name == "date" || name == "data") {
            if (!text(e, t)) return false;
            v.kind = PlistValue::Kind::String;
            v.str = std::move(t);
            return true;
        }
        if (name == "integer" || name == "real") {
            if (!text(e, t)) return false;
            v.kind = name == "integer" ? PlistValue::Kind::Integer : PlistValue::Kind::Real;
            v.number = std::strtod(t.c_str(), nullptr);
            // Moved last, because strtod above still reads t.
            v.str = std::move(t);
            return true;
        }
        return fail("unknown element <" + name + ">", e);
    }
};

// Numbers of a "{a,b}" / "{{a,b},{c,d}}" string, braces and spaces ignored.
bool numbers(const std::string& s, float* out, int count, bool* outOfRange) {
    // Cleared first, so after a failure the caller can tell a malformed string (false) from a
    // number too large for a float (true).
    if (outOfRange) *outOfRange = false;
    int n = 0;
    const char* p = s.c_str();
    while (*p) {
        // Braces and commas are plain separators here, so nesting is not checked: "{{1,2},{3,4}}"
        // yields 1, 2, 3, 4, and "1 2" reads like "{1,2}".
        if (*p == '{' || *p == '}' || *p == ',' || std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        char* end;
        double v = std::strtod(p, &end);
        // strtod consumed nothing, so this is no number. Without this exit p would never advance.
        if (end == p) return false;
        // Must come before the write, as out has room for count values only: "{1,2,3}" fails for a
        // point. Too few numbers fail at the final comparison.
        if (n >= count) return false;
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            if (outOfRange) *outOfRange = true;
            return false;
        }
        out[n++] = static_cast<float>(v);
        p = end;
    }
    return n == count;
}

}  // namespace

bool parsePlist(const std::string& xml, PlistValue& out, std::string* error) {
    // Old content is dropped even when parsing then fails. After a false result out may hold the
    // part read before the error.
    out = PlistValue();
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text made only of white space, so <string> </string> gives one space
    // and not an empty string. The indentation between elements then shows up as text nodes too,
    // which is why nextElement skips blank ones.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        if (error) *error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return false;
    }
    Reader r;
    pugi::xml_node root = doc.document_element();
    bool ok;
    if (!root) {
        ok = r.fail("no root element", doc);
    } else if (std::string(root.name()) == "plist") {
        // Exactly one value may stand inside <plist>. Any other root element is read as the value
        // itself.
        pugi::xml_node v = root.first_child();
        ok = r.nextElement(v, root);
        if (ok && !v) ok = r.fail("empty plist", root);
        if (ok) ok = r.value(v, out, 0);
        if (ok) {
            pugi::xml_node more = v.next_sibling();
            if (!r.nextElement(more, root)) ok = false;
            else if (more) ok = r.fail("more than one value in <plist>", more);
        }
    } else {
        ok = r.value(root, out, 0);
    }
    if (!ok && error) *error = r.error + " at byte " + std::to_string(r.where);
    return ok;
}

bool parsePlistPoint(const std::string& s, Vec2& out, bool* outOfRange) {
    // Parsed into a local array, so out is untouched when the string is refused, even if some
    // numbers were already read.
    float v[2];
    if (!numbers(s, v, 2, outOfRange)) return false;
    out = {v[0], v[1]};
    return true;
}

bool parsePlistSize(const std::string& s, Size& out, bool* outOfRange) {
    float v[2];
    if (!numbers(s, v, 2, outOfRange)) return false;
    out = {v[0], v[1]};
    return true;
}

bool parsePlistRect(const std::string& s, Rect& out, bool* outOfRange) {
    float v[4];
    if (!numbers(s, v, 4, outOfRange)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace eng
