#pragma once

// The mouse cursor the programs ask for while they work (the wait cursor around loading,
// saving and mask building). The desktop programs install a sink that sets an override
// cursor; the headless default only remembers the last shape asked for.

enum class CursorShape { Arrow, Wait };

class CursorSink {
  public:
    virtual ~CursorSink() = default;
    virtual void SetCursor(CursorShape shape) = 0;
};

// nullptr restores the headless default. Returns the previous sink.
CursorSink* SetCursorSink(CursorSink* sink);

void SetCursorShape(CursorShape shape);
// The shape last asked for, whichever sink is installed.
CursorShape CurrentCursorShape();

// The wait cursor while it lives, the arrow after. Made once where a user action that loads
// or saves starts (the document's command, the shell's handler), so that nothing below it
// sets or resets the cursor and an early return cannot leave the wait cursor up.
class ScopedWaitCursor {
  public:
    ScopedWaitCursor() { SetCursorShape(CursorShape::Wait); }
    ~ScopedWaitCursor() { SetCursorShape(CursorShape::Arrow); }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};
