#pragma once
// A small reader for XML property lists as sprite packers write them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {

struct PlistValue {
    enum class Kind { None, String, Integer, Real, Bool, Dict, Array };
    Kind kind = Kind::None;
    std::string str;  // strings; also the text of numbers, dates and data
    double number = 0;
    bool boolean = false;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    const PlistValue* find(const std::string& key) const;
    std::string asString() const;  // numbers as text
    double asNumber() const;       // strings parsed
    bool asBool() const;           // <true/>, non-zero numbers, "true"/"YES"
};

// False (with the reason in error) on malformed XML.
bool parsePlist(const std::string& xml, PlistValue& out, std::string* error = nullptr);

// "{x,y}" and "{{x,y},{w,h}}" as packers write them; false when malformed.
bool parsePlistPoint(const std::string& s, Vec2& out);
bool parsePlistSize(const std::string& s, Size& out);
bool parsePlistRect(const std::string& s, Rect& out);

}  // namespace eng
