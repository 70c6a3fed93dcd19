#pragma once
// The roads of the three province maps: where each city sits on the map
// picture and the points the character walks from one city to the next.
#include "engine/base/Types.h"

constexpr int kTrackSegmentCount = 10;  // nine roads, then city 10 alone
constexpr int kTrackSegmentSlots = 30;

// One road: its used points first, every slot after them (-1, -1).
// Map design units: origin top-left of the 960 x 800 picture, y downwards.
struct tagTrackSegment {
    eng::Vec2 pt[kTrackSegmentSlots];
};

extern const tagTrackSegment m_MapLiaoNing[kTrackSegmentCount];
extern const tagTrackSegment m_MapJiLin[kTrackSegmentCount];
extern const tagTrackSegment m_MapHeLongJiang[kTrackSegmentCount];

class CMapTrackPath {
public:
    // Used points of one segment; 0 for a bad province or segment.
    int GetTrackPathValue(int province, int segment) const;
    // Used points of segments first..last; 0 when the range or province is bad.
    int GetTrackPathValue(int province, int first, int last) const;
    // Writes the segment's points in screen coordinates; 1, or 0 with nothing written.
    int GetTrackPathPoint(int province, int segment, eng::Vec2* out) const;
    // Segments first..last one after the other (a city between two of them
    // comes twice); last < first writes nothing and gives 1.
    int GetTrackPathPoint(int province, int first, int last, eng::Vec2* out) const;

    // Map design units to screen: (x * SX, (800 - y) * SY).
    eng::Vec2 ConverPoint(eng::Vec2 p) const;
    eng::Vec2 ConverPoint(float x, float y) const;

    // The raw table of a province, or nullptr.
    static const tagTrackSegment* GetTable(int province);
};
