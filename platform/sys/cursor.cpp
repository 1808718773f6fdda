/*
 * Records the requested cursor shape in one global, then forwards it to whichever sink is
 * installed.
 */
#include "platform/sys/cursor.h"

namespace {

class HeadlessCursor final : public CursorSink {
  public:
    void SetCursor(CursorShape) override {}
};

HeadlessCursor g_headless;
CursorSink* g_sink = &g_headless;
CursorShape g_current = CursorShape::Arrow;

}  // namespace

CursorSink* SetCursorSink(CursorSink* sink) {
    CursorSink* previous = g_sink;
    // Never leaves g_sink null, because SetCursorShape calls through it unchecked.
    g_sink = sink ? sink : &g_headless;
    return previous;
}

void SetCursorShape(CursorShape shape) {
    g_current = shape;
    g_sink->SetCursor(shape);
}

CursorShape CurrentCursorShape() {
    return g_current;
}
