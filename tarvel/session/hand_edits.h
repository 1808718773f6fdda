#pragma once

#include <string>
#include <string_view>

class TarvelClock;
class TarvelSession;

// The hand table: every active hand's length, rate, phase and colour, edited in place, and
// hands added, removed and moved along the chain. Each edit is one change of the session's
// history, named for the Edit menu ("Rate of Hand 2", "Add Hand", "Remove Hand 2", "Move Hand
// 2 Up"), and, where it changes the figure, restarts the trace as the Parameters fields do.
enum class HandColumn : int { kLength = 0, kRate, kPhase, kColor };
inline constexpr int kHandColumnCount = 4;

// The column's heading; the phase is in units of the clock's pi, as in the Parameters dialog.
const char* HandColumnTitle(HandColumn column);

// The cell's text: "%.3f" of the length, rate and phase / pi; the colour as "#RRGGBB". Empty
// for a hand that is not active.
std::string HandCellText(const TarvelClock& clock, int hand, HandColumn column);

// Applies typed text to an active hand's cell: numbers as the Parameters fields read them (text
// that is no number reads as 0; the clock's setters clamp), a rate whose trace the clock cannot
// hold refused whole with the clock's warning; a colour as "#RRGGBB" or "RRGGBB" (anything
// else is refused, false). False, changing nothing, for a hand that is not active.
bool ApplyHandCell(TarvelSession& session, int hand, HandColumn column, std::string_view typed);

// One more active hand (the first inactive record, or a new one as SetHandCount makes it), the
// view refitted as the Quick Zap arrow refits it. False when the clock refuses the count.
bool AddHand(TarvelSession& session);
// Takes hand i out of the chain: the hands after it move up one place, it becomes the first
// inactive record (keeping its values) and the view is refitted. False for the last hand left
// or an index that is not active.
bool RemoveHand(TarvelSession& session, int hand);
// Swaps hand i with its neighbour before (delta -1) or after (delta +1) it; the selection moves
// with a selected hand. The figure stays (the chain is a sum); its joints move. False when there
// is no such neighbour.
bool MoveHand(TarvelSession& session, int hand, int delta);
