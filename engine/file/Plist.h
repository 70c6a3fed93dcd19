#pragma once
// XML property lists as sprite packers write them, read with pugixml.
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
    // The number for a float or int target; false when it does not fit
    // (inf, nan, 1e300), where a plain cast would be undefined.
    bool toFloat(float& out) const;
    bool toInt(int& out) const;
};

// False (with the reason in error) on malformed XML.
bool parsePlist(const std::string& xml, PlistValue& out, std::string* error = nullptr);

// "{x,y}" and "{{x,y},{w,h}}" as packers write them; false when malformed,
// or when a number does not fit a float (then *outOfRange is set).
bool parsePlistPoint(const std::string& s, Vec2& out, bool* outOfRange = nullptr);
bool parsePlistSize(const std::string& s, Size& out, bool* outOfRange = nullptr);
bool parsePlistRect(const std::string& s, Rect& out, bool* outOfRange = nullptr);

}  // namespace eng
