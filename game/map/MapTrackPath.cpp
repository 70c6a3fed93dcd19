/*
 * Holds the tracks between the cities of three provinces as fixed points and hands them out in
 * screen coordinates. Each table row is one segment, with its leftover slots marked unused.
 * Callers ask GetTrackPathValue how many points a segment or a run of segments has, provide an
 * array of that size, and let GetTrackPathPoint fill it. The filling code uses the same count, so
 * the two agree. ConverPoint turns each table point into a screen point on the way out.
 */
#include "map/MapTrackPath.h"

#include <initializer_list>

#include "base/GlobalUtil.h"
#include "engine/base/Log.h"

namespace {

// Builds one table row: the points go in from slot 0, and the slots left over keep -1, which marks
// the end of the segment.
constexpr tagTrackSegment MakeSegment(std::initializer_list<eng::Vec2> pts) {
    tagTrackSegment seg{};
    // Each slot is marked as unused first. The zeros from seg{} would not do, as IsUsed takes (0,
    // 0) for a real point and the count would run on to the last slot.
    for (auto& p : seg.pt) p = {-1, -1};
    int i = 0;
    for (const eng::Vec2& p : pts) {
        // A list longer than the row is cut off here instead of being written past the array; its
        // last points would be lost.
        if (i >= kTrackSegmentSlots) break;
        seg.pt[i++] = p;
    }
    return seg;
}

// Zero is a valid coordinate, so a point on the edge of the map counts; one negative coordinate is
// enough to make a slot unused.
bool IsUsed(const eng::Vec2& p) { return p.x >= 0 && p.y >= 0; }

// The lookups test this before they index a table, so -1 and kTrackSegmentCount are both turned
// away.
bool SegmentInRange(int segment) { return segment >= 0 && segment < kTrackSegmentCount; }

}  // namespace

// Segment k runs from city k+1 (its first point) to city k+2 (its last used
// point); segment 9 is city 10 alone.
// Liaoning.
const tagTrackSegment m_MapLiaoNing[kTrackSegmentCount] = {
    MakeSegment({{216, 228}, {191, 229}, {172, 227}, {144, 227}, {118, 237}, {111, 261}, {112, 289}, {114, 317},
                 {113, 345}, {111, 366}, {105, 385}}),
    MakeSegment({{105, 385}, {102, 405}, {101, 422}, {100, 438}, {100, 458}, {102, 479}, {109, 499}, {116, 515},
                 {127, 529}, {140, 537}, {159, 541}, {180, 540}, {201, 539}, {224, 537}, {244, 533}, {265, 533}}),
    MakeSegment({{265, 533}, {281, 533}, {297, 533}, {316, 534}, {335, 535}, {350, 550}, {355, 569}, {347, 599},
                 {352, 620}, {372, 626}, {400, 628}, {430, 620}, {450, 615}, {495, 612}, {525, 612}, {560, 611}}),
    MakeSegment({{560, 611}, {582, 612}, {603, 615}, {622, 618}, {646, 621}, {667, 625}, {690, 631}, {711, 634},
                 {737, 638}, {760, 638}, {777, 631}, {792, 618}, {802, 602}, {809, 584}, {813, 566}, {814, 546},
                 {814, 526}}),
    MakeSegment({{814, 526}, {814, 508}, {811, 488}, {806, 472}, {798, 456}, {790, 445}, {774, 438}, {756, 440},
                 {739, 443}, {721, 449}, {704, 452}, {686, 453}, {665, 455}, {642, 457}, {624, 457}, {607, 457},
                 {591, 457}, {575, 456}}),
    MakeSegment({{575, 456}, {560, 455}, {542, 453}, {526, 447}, {511, 440}, {498, 431}, {487, 419}, {480, 403},
                 {478, 385}, {484, 368}, {493, 354}, {506, 343}, {522, 334}, {540, 328}, {559, 322}, {579, 320},
                 {600, 318}, {619, 318}, {639, 318}, {658, 319}, {676, 320}, {692, 322}, {708, 323}, {729, 323}}),
    MakeSegment({{729, 323}, {744, 325}, {760, 327}, {775, 330}, {793, 330}, {811, 328}, {827, 321}, {839, 309},
                 {849, 294}, {855, 277}, {859, 258}, {860, 240}, {859, 223}, {857, 206}}),
    MakeSegment({{857, 206}, {843, 209}, {828, 212}, {811, 213}, {792, 213}, {776, 211}, {756, 208}, {739, 203},
                 {721, 197}, {701, 194}, {680, 194}, {662, 197}, {644, 201}, {629, 206}, {613, 209}, {596, 212},
                 {577, 214}, {557, 214}}),
    MakeSegment({{557, 214}, {543, 214}, {524, 213}, {506, 213}, {487, 211}, {469, 211}, {451, 212}, {433, 215},
                 {414, 221}, {398, 229}, {383, 239}, {370, 251}, {355, 269}, {345, 285}, {338, 306}, {335, 328},
                 {335, 344}, {336, 362}, {336, 377}, {337, 399}}),
    MakeSegment({{337, 399}}),
};

// Jilin.
const tagTrackSegment m_MapJiLin[kTrackSegmentCount] = {
    MakeSegment({{284, 219}, {270, 224}, {256, 231}, {240, 237}, {223, 246}, {204, 256}, {189, 266}, {176, 280},
                 {163, 293}, {153, 308}, {145, 324}, {144, 340}, {148, 357}, {155, 373}, {163, 384}, {174, 394}}),
    MakeSegment({{174, 394}, {188, 401}, {202, 405}, {218, 407}, {235, 408}, {252, 413}, {268, 418}, {284, 427},
                 {298, 435}, {313, 448}, {324, 462}}),
    MakeSegment({{324, 462}, {321, 480}, {314, 493}, {305, 503}, {289, 508}, {273, 511}, {256, 513}, {239, 518},
                 {226, 523}, {214, 529}, {203, 538}, {195, 553}, {194, 567}, {198, 584}, {205, 597}, {215, 608},
                 {228, 616}, {243, 620}, {260, 622}, {277, 622}, {292, 620}, {308, 617}, {321, 613}, {336, 608},
                 {351, 603}, {364, 596}, {379, 589}}),
    MakeSegment({{379, 589}, {395, 585}, {410, 582}, {425, 578}, {440, 575}, {455, 571}, {471, 569}, {486, 568},
                 {505, 567}, {520, 567}, {538, 569}, {554, 573}, {571, 578}}),
    MakeSegment({{571, 578}, {586, 585}, {597, 593}, {609, 599}, {623, 607}, {636, 614}, {649, 620}, {664, 627},
                 {679, 635}, {695, 639}, {715, 644}, {732, 645}, {750, 645}, {769, 642}}),
    MakeSegment({{769, 642}, {785, 639}, {799, 635}, {812, 630}, {826, 623}, {834, 612}, {842, 602}, {849, 589},
                 {852, 574}, {853, 558}, {850, 543}, {847, 528}, {841, 514}, {834, 502}, {825, 490}, {812, 479},
                 {795, 465}}),
    MakeSegment({{795, 465}, {783, 458}, {768, 452}, {753, 447}, {737, 444}, {722, 442}, {706, 441}, {691, 441},
                 {676, 440}, {661, 440}, {647, 439}, {633, 438}, {617, 437}, {598, 435}}),
    MakeSegment({{598, 435}, {580, 432}, {564, 429}, {548, 422}, {536, 412}, {528, 398}, {522, 380}, {523, 361},
                 {529, 344}, {539, 331}, {556, 322}, {573, 317}, {589, 317}, {607, 317}, {624, 318}, {641, 321},
                 {658, 324}, {674, 329}, {693, 333}, {710, 337}, {725, 337}}),
    MakeSegment({{725, 337}, {743, 340}, {758, 342}, {773, 343}, {790, 343}, {805, 341}, {819, 335}, {833, 327},
                 {842, 316}, {845, 300}, {843, 284}, {836, 270}, {827, 260}, {815, 250}, {806, 239}, {792, 232},
                 {780, 224}, {768, 218}, {755, 212}, {741, 207}, {727, 204}}),
    MakeSegment({{727, 204}}),
};

// Heilongjiang.
const tagTrackSegment m_MapHeLongJiang[kTrackSegmentCount] = {
    MakeSegment({{346, 272}, {332, 266}, {319, 258}, {306, 251}, {292, 244}, {278, 236}, {264, 228}, {252, 222},
                 {235, 214}, {220, 208}, {205, 206}, {190, 204}, {173, 204}, {157, 207}, {143, 213}}),
    MakeSegment({{143, 213}, {131, 222}, {120, 231}, {110, 243}, {101, 258}, {97, 273}, {95, 290}, {96, 305},
                 {98, 322}, {102, 338}, {108, 354}, {114, 367}, {121, 379}, {131, 394}, {143, 404}, {154, 413},
                 {168, 419}}),
    MakeSegment({{168, 419}, {185, 424}, {199, 427}, {215, 429}, {231, 430}, {248, 429}, {267, 425}, {285, 419},
                 {300, 415}, {318, 411}, {336, 410}, {354, 413}, {367, 420}, {380, 430}, {393, 444}}),
    MakeSegment({{393, 444}, {388, 460}, {381, 474}, {370, 485}, {355, 491}, {338, 495}, {315, 497}, {303, 498},
                 {287, 501}, {271, 508}, {254, 515}, {240, 525}}),
    MakeSegment({{240, 525}, {234, 541}, {234, 558}, {237, 576}, {243, 591}, {253, 604}, {265, 614}, {280, 624},
                 {295, 633}, {313, 641}, {332, 649}, {352, 651}, {372, 654}, {394, 654}, {415, 655}, {436, 655},
                 {474, 654}, {493, 651}, {511, 648}, {531, 644}, {546, 641}, {567, 634}}),
    MakeSegment({{567, 634}, {584, 631}, {601, 625}, {618, 620}, {635, 614}, {652, 607}, {671, 601}, {685, 594},
                 {699, 585}, {708, 569}, {710, 551}, {707, 533}, {702, 518}, {693, 500}, {684, 485}}),
    MakeSegment({{684, 485}, {694, 470}, {704, 459}, {714, 449}, {728, 440}, {741, 433}, {752, 427}, {766, 421},
                 {782, 416}, {799, 408}}),
    MakeSegment({{799, 408}, {812, 398}, {823, 388}, {831, 375}, {837, 359}, {841, 343}, {842, 324}, {842, 309},
                 {839, 292}, {830, 277}, {817, 266}, {803, 260}, {789, 254}, {773, 249}, {752, 245}}),
    MakeSegment({{752, 245}, {735, 245}, {721, 246}, {706, 247}, {692, 249}, {676, 252}, {660, 255}, {645, 258},
                 {629, 262}, {612, 266}, {593, 272}}),
    MakeSegment({{593, 272}}),
};

// Null stands for a province without a table; the counting and filling methods test for it and
// return 0.
const tagTrackSegment* CMapTrackPath::GetTable(int province) {
    switch (province) {
        case 1: return m_MapLiaoNing;
        case 2: return m_MapJiLin;
        case 3: return m_MapHeLongJiang;
        default: return nullptr;
    }
}

// Counts from slot 0 up to the first unused slot, so a gap in a row would hide the points behind
// it. The slot limit is tested first and ends the loop in a row that has no unused slot. Segment 0
// of province 1 gives 11; a bad province or segment gives 0.
int CMapTrackPath::GetTrackPathValue(int province, int segment) const {
    const tagTrackSegment* table = GetTable(province);
    if (!table || !SegmentInRange(segment)) return 0;
    int n = 0;
    while (n < kTrackSegmentSlots && IsUsed(table[segment].pt[n])) ++n;
    return n;
}

// Adds up whole segments, both ends included. In province 1, segments 0 and 1 have 11 and 16
// points, which gives 27. The city between them is counted twice, as the last point of one segment
// and the first of the next, so a joined path holds it twice in a row.
int CMapTrackPath::GetTrackPathValue(int province, int first, int last) const {
    if (!GetTable(province) || !SegmentInRange(first) || !SegmentInRange(last) || last < first) return 0;
    int n = 0;
    for (int s = first; s <= last; ++s) n += GetTrackPathValue(province, s);
    return n;
}

// The result is 1 for success, not a number of points. The array needs room for as many points as
// GetTrackPathValue gives for this segment, since no size is passed to check against. When the
// result is 0, nothing has been written.
int CMapTrackPath::GetTrackPathPoint(int province, int segment, eng::Vec2* out) const {
    const tagTrackSegment* table = GetTable(province);
    if (!table || !SegmentInRange(segment)) return 0;
    if (!out) {
        eng::log("track path: no output for province %d segment %d", province, segment);
        return 0;
    }
    int n = GetTrackPathValue(province, segment);
    for (int i = 0; i < n; ++i) out[i] = ConverPoint(table[segment].pt[i]);
    return 1;
}

// Both ends of the range are checked before anything is written, so a bad segment number does not
// leave the array half filled. The array needs room for the count of the same range.
int CMapTrackPath::GetTrackPathPoint(int province, int first, int last, eng::Vec2* out) const {
    if (!GetTable(province) || !SegmentInRange(first) || !SegmentInRange(last)) return 0;
    // An empty range is a success with nothing to write, so even a null array is accepted here;
    // the counting method gives 0 for it.
    if (last < first) return 1;
    if (!out) {
        eng::log("track path: no output for province %d segments %d-%d", province, first, last);
        return 0;
    }
    for (int s = first; s <= last; ++s) {
        GetTrackPathPoint(province, s, out);
        // The pointer moves on by the number of points just written, so the segments lie end to
        // end: for segments 0 to 1 of province 1, the second starts at index 11.
        out += GetTrackPathValue(province, s);
    }
    return 1;
}

// Table points have y running down a drawing 800 high, while the result has y running up, so y is
// turned over before it is scaled. With both factors at 1.5, (216, 228) becomes (324, 858), as 800
// - 228 = 572 and 572 × 1.5 = 858.
eng::Vec2 CMapTrackPath::ConverPoint(eng::Vec2 p) const {
    eng::Size scale = GlobalUtil::getScaleValue();
    return {p.x * scale.width, (800 - p.y) * scale.height};
}

// Forwards to the other overload, so the rule for turning and scaling stays in one place.
eng::Vec2 CMapTrackPath::ConverPoint(float x, float y) const { return ConverPoint(eng::Vec2(x, y)); }
