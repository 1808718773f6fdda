#include "tarvel/batch/state_json.h"

#include "common/json_writer.h"
#include "common/world_window.h"
#include "tarvel/clock/figure_info.h"
#include "tarvel/clock/tarvel_clock.h"

namespace {

using Layout = JsonWriter::Layout;

// Covers every stored record, not just the active ones: with 8 records and a handCount of 3, this
// array has 8 entries but "tips" has 3.
void WriteHands(JsonWriter& json, const TarvelClock& clock) {
    json.Key("hands").BeginArray();
    for (const Hand& hand : clock.hands) {
        json.BeginObject(Layout::kInline)
            .Key("color")
            .Integer(hand.color)
            .Key("rate")
            .Number(hand.rate)
            .Key("length")
            .Number(hand.length)
            .Key("phase")
            .Number(hand.phase)
            .EndObject();
    }
    json.EndArray();
}

// The caller keeps count within the stored points; 0 gives an empty array. Pixel positions
// (windowX, windowY) are left out.
void WritePoints(JsonWriter& json, const char* key, const PlotPoint* points, int count) {
    json.Key(key).BeginArray();
    for (int i = 0; i < count; ++i)
        json.Point(points[i].x, points[i].y);
    json.EndArray();
}

// Only for a clock that lifts its pen: [start, end] pairs.
void WritePenUpSpans(JsonWriter& json, const TarvelClock& clock) {
    if (clock.penUpSpans.empty())
        return;
    json.Key("penUpSpans").BeginArray();
    for (const PenUpSpan& span : clock.penUpSpans)
        json.Point(span.start, span.end);
    json.EndArray();
}

// Scales and offsets go out as stored, not recomputed from the centre and half sizes.
void WriteView(JsonWriter& json, const WorldWindow& view) {
    json.Key("view")
        .BeginObject()
        .Key("center")
        .Point(view.center.x, view.center.y)
        .Key("halfWidth")
        .Number(view.halfWidth)
        .Key("halfHeight")
        .Number(view.halfHeight)
        .Key("scaleX")
        .Number(view.scaleX)
        .Key("scaleY")
        .Number(view.scaleY)
        .Key("offsetX")
        .Number(view.offsetX)
        .Key("offsetY")
        .Number(view.offsetY)
        .Key("pixelWidth")
        .Integer(view.pixelWidth)
        .Key("pixelHeight")
        .Integer(view.pixelHeight)
        .Key("keepAspect")
        .Integer(view.keepAspect)
        .EndObject();
}

// What the figure is; the period, its ticks and the symmetry are null when it does not close.
void WriteFigure(JsonWriter& json, const TarvelClock& clock) {
    const FigureInfo info = AnalyzeFigure(clock);
    json.Key("figure").BeginObject().Key("period");
    if (info.closes)
        json.Number(info.period).Key("periodTicks").Integer(info.periodTicks);
    else
        json.Null().Key("periodTicks").Null();
    json.Key("rotationalSymmetry");
    if (info.closes)
        json.Integer(info.symmetryOrder);
    else
        json.Null();
    json.Key("mirror").Bool(info.closes && info.mirror).EndObject();
}

}  // namespace

std::string TarvelStateJson(const TarvelClock& clock, const WorldWindow& view) {
    JsonWriter json;
    json.BeginObject()
        .Key("time")
        .Number(clock.time)
        .Key("timeStep")
        .Number(clock.timeStep)
        .Key("handCount")
        .Integer(clock.handCount)
        .Key("selectedHand")
        .Integer(clock.selectedHand)
        .Key("capacity")
        .Integer(clock.capacity())
        .Key("markCapacity")
        .Integer(clock.markCapacity)
        .Key("markCount")
        .Integer(clock.markCount())
        .Key("displayStyle")
        .Integer(clock.displayStyle)
        .Key("eraseOldImages")
        .Integer(clock.eraseOldImages)
        .Key("presetType")
        .Integer(clock.presetType);
    WriteHands(json, clock);
    WritePoints(json, "tips", clock.tips.data(), clock.handCount);
    WritePoints(json, "marks", clock.marks.data(), clock.markCount());
    WriteView(json, view);
    WriteFigure(json, clock);
    WritePenUpSpans(json, clock);
    json.EndObject();
    return json.Text() + "\n";
}
