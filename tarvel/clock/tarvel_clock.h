#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tarvel/clock/display_style.h"
#include "tarvel/clock/hand.h"
#include "tarvel/clock/pen_up_spans.h"
#include "tarvel/clock/plot_point.h"

class Dc;
class WorldWindow;

// A chain of rotating hands pinned end to end at a fixed origin. At clock time t,
//
//     tip[i] = tip[i - 1] + length[i] * (cos a, sin a),   a = rate[i] * t + phase[i],
//
// for the active hands i = 0 ... handCount - 1, with tip[-1] the origin. Angles are never
// reduced; t grows without bound. The tip of the last active hand leaves the trace ("marks"),
// which covers one turn of the slowest hand and then stays complete until the next Reset.
//
// Every change of a hand's shape or of the time step is followed by Reset: directly in the
// operations below, by the caller after the three field setters.
//
// Storage that cannot be had is fatal (ShowFatal), except for a hand-count growth, which is
// refused. The failing operation goes no further and leaves a whole clock behind: as it was
// before the operation, or, for a trace that cannot grow, with the trace cut short.
//
// A change whose clock would need a longer trace than kMaxMarkCapacity (a tiny rate with a
// small time step) is not a shortage but a value beyond the clock's bound: it is refused as a
// whole with a warning that says why, and the clock goes on exactly as it was (ChangeAsOne).
class TarvelClock {
  public:
    // count is clamped to 1 ... 20 (the program passes 5). Hand i of the 20 gets the rate
    // +-(i div 2 + 1) (1, -1, 2, -2, ...) and a random colour, length and phase, in index order.
    explicit TarvelClock(int count);

    // Time 0, tips at t = 0, and a new trace holding the last tip: markCapacity =
    // trunc(6.2831852 / m / timeStep), at least 1, where m is the smallest non-zero |rate| of
    // the active hands (rates that are not a number are skipped), starting from 1000000 and
    // clamped to 1e-7 ... 1. A capacity beyond kMaxMarkCapacity (or not a number) is refused
    // with the warning of ChangeAsOne, and storage for the new trace that cannot be had is fatal
    // ("Out of _mark Memory!"); either leaves the clock as it was and returns false. Inside
    // ChangeAsOne the Reset is only noted, and made once at its end.
    bool Reset();
    // time += timeStep; new tips; while recording, the last tip becomes the next mark. The
    // mark storage grows geometrically up to markCapacity; if it cannot grow, the trace is
    // cut where it is (markCapacity = markCount, so it counts as complete) and that is fatal.
    void Step();

    // Refuses count <= 0 and a growth beyond kMaxHandCapacity or whose arrays cannot be had,
    // returning false with nothing changed; also a count whose hands would need too long a
    // trace (with the warning of ChangeAsOne). Growing gives each new hand i the rate
    // +-(i div 2 + 1) and a random colour, length and phase, in index order. Shrinking only
    // deactivates hands: they keep their values and capacity never falls.
    bool SetHandCount(int count);
    bool AddHands(int delta);
    // Clamped to 0.003 ... 6.0 (not a number: 0.003), then Reset; as one change, so a step that
    // would need too long a trace is refused and the clock keeps the step it had.
    void SetTimeStep(double v);
    // Ignored unless 0 <= i < handCount.
    void SelectHand(int i);

    // Hand i's field, clamped. Applied for 0 <= i <= handCount (one past the last active hand
    // too) and i < capacity; other indices are ignored. Below the lower bound, or not a
    // number: the lower bound; above the upper bound: the upper bound. No Reset.
    void SetLength(int i, double v);  // -1000 ... 1000
    void SetRate(int i, double v);    // -1000 ... 1000
    void SetPhase(int i, double v);   // -6.2831852 ... 6.2831852
    double SelectedLength() const;
    double SelectedRate() const;
    double SelectedPhase() const;

    void SetDisplayStyle(int style) { displayStyle = style; }

    // Takes spans that ArePenUpSpans accepts (none: the pen is never lifted), then Resets;
    // refuses others with nothing changed. A preset, and a Randomize that changes the hands'
    // shape, lift the pen nowhere: the spans belong to the figure they were made for.
    bool SetPenUpSpans(std::vector<PenUpSpan> spans);
    // Whether the trace draws the segment from mark `mark` to the next one, at times mark *
    // timeStep and one step later: not when it overlaps a pen-up span.
    bool PenDownAfter(int mark) const {
        return penUpSpans.empty() ||
               !OverlapsPenUp(penUpSpans, mark * timeStep, (mark + 1.0) * timeStep);
    }

    // RANDOM_HAND_COUNT first sets 2 + RandomBelow(6) hands; then every active hand, in index
    // order, gets RandomizeHand(flags); then, for any non-zero flags, Reset. All as one change.
    void Randomize(int flags);
    // Types 0 ... kPresetCount - 1 set rate, length and phase 0 of every hand record (inactive
    // ones too; colours stay) and presetType. Any type then Resets.
    void ApplyPreset(int type);
    // Reorders the active hands by a new permutation of the shared PermuteBuffer; each hand
    // keeps its fields. The last tip's path does not change (the chain is a sum), only its
    // joints move. Then Reset.
    void Permute();

    // Fits the view to the square that the fully stretched chain can reach, with a margin of
    // 0.2: half size 0.2 + |length[0]| + |length[1]| + ..., added in that order, around the
    // origin.
    void FitView(WorldWindow& view) const;
    // Window positions of the origin, the active tips and the recorded marks, in that order.
    // A point beyond the view's pixel range keeps the window position it had.
    void Project(const WorldWindow& view);

    // Draws one frame into dc from the window positions Project wrote: the trace as a 2-pixel
    // white polyline through the marks (closed once complete), then the hands by displayStyle
    // (coloured 3-pixel segments; XOR pies or disks without outline, the disks with the chain
    // as thin white segments on top; any other style: the trace alone). The pie and disk boxes
    // are converted through view; a box corner or start point beyond its range keeps the
    // previous hand's value in this call (0 for the first). Ends with the stock white pen and
    // black brush selected and the copy mix.
    void Draw(Dc& dc, const WorldWindow& view) const;

    // The parameter file (see clock_file.h for its form). Save returns 1, or 0 after the
    // warning "Can't write file!" (caption: the file name) when the file cannot be written;
    // an earlier file of that name then stays as it was. Load returns 0 after the warning
    // "Can't open file!" (caption: the file name), changing nothing, when the file cannot be
    // opened or read, or is larger than kMaxClockFileBytes; otherwise it applies the file's
    // values through the setters, Resets and returns 1. Values that would need too long a
    // trace are all refused, with a warning captioned with the file name; Load still returns 1
    // (the file was read). So does a file that yields no value or stops early, after a warning
    // that says so (LoadClockFile in clock_file.h).
    int Save(const std::string& fileName) const;
    int Load(const std::string& fileName);

    // Runs change, any sequence of the operations above, as one change of the clock. The Resets
    // asked for inside it are held back and made once at its end. When the clock it leaves would
    // need a longer trace than kMaxMarkCapacity, the change is refused as a whole: hands,
    // counts, selection, time step and preset are put back, the clock keeps its time, tips and
    // trace, and the warning "Out of _mark Memory!" says in words why; false. Changes nest: an
    // inner one is part of the outer one. Storage for the copy that makes this possible that
    // cannot be had is fatal ("Out of Memory!"), and the change is not made.
    bool ChangeAsOne(const std::function<void()>& change);
    // As ChangeAsOne without the warning: the length of the trace a refused change would have
    // needed, in marks (not a number when it cannot be worked out), for the caller's own
    // warning; nothing when the change was kept, or not made after the fatal box.
    std::optional<double> TryChange(const std::function<void()>& change);

    // The cosine and sine of hand i's phase (its starting direction), which every frame of the
    // pie and disk styles draws with: worked out once for each phase a hand is given, and again
    // only when the phase changed since (however it was changed). i < capacity().
    struct PhaseDirection {
        double phase;
        double cos;
        double sin;
    };
    const PhaseDirection& StartDirection(int i) const;

    // The tip that leaves the trace (the origin when there are no hands).
    const PlotPoint& LastTip() const;
    // The rate m whose one turn the trace covers (see Reset): the smallest non-zero |rate| of
    // the active hands, 1000000 when there is none, clamped to 1e-7 ... 1.
    double TraceTurnRate() const;

    // Counted from the arrays, so they cannot disagree with them.
    int capacity() const { return static_cast<int>(hands.size()); }   // hand records held
    int markCount() const { return static_cast<int>(marks.size()); }  // marks since the last Reset

    // A growth of the hand arrays beyond this many records counts as storage that cannot be
    // had (the count can come from a file or a typed number).
    static constexpr int kMaxHandCapacity = 65536;
    // The longest trace: 1 GiB of marks. The storage is only taken as marks are recorded.
    static constexpr int kMaxMarkCapacity =
        static_cast<int>((std::size_t{1} << 30) / sizeof(PlotPoint));
    // Marks reserved at each Reset before the trace starts growing.
    static constexpr int kInitialMarkReserve = 4096;

    double time = 0.0;
    double timeStep = 0.06;        // clock time per Step, 0.003 ... 6.0
    PlotPoint origin;              // pivot of the first hand; never moves
    int handCount = 1;             // active hands: the first handCount records
    int selectedHand = 0;          // the hand the Parameters dialog shows and edits
    std::vector<Hand> hands;       // capacity() records, active and inactive; only grows
    std::vector<PlotPoint> tips;   // tip of hand i in element i, capacity() elements
    int markCapacity = 0;          // marks in one complete trace
    std::vector<PlotPoint> marks;  // the recorded trace, markCount() marks; grows while recording
    int displayStyle = DISPLAY_DISKS;
    int eraseOldImages = 1;  // clear the picture before each frame
    int smoothTrace = 0;     // draw the chain's real path between the marks (smooth_trace.h)
    int presetType = 0;      // preset applied last
    // Where the trace lifts the pen (SetPenUpSpans), in order: a drawing of several strokes.
    std::vector<PenUpSpan> penUpSpans;
    // Device pixels per picture pixel of a high-density screen, whole: every pen width of
    // Draw (and of the session's changed-part boxes) is multiplied by it. 1 everywhere else.
    int penScale = 1;

  private:
    void ComputeTips();
    void RecordMark();
    double TraceLength() const;
    bool MakeNewTrace(int length);
    bool GrowHandCount(int count);
    bool AcceptsHandIndex(int i) const;
    void BecomeEmpty();

    // Grows with the hands; an entry holds for the phase it names.
    mutable std::vector<PhaseDirection> startDirections_;
    int changeDepth_ = 0;        // ChangeAsOne calls under way
    bool resetPending_ = false;  // a Reset asked for inside them
};

// The words of the warning for a trace of length marks (a number beyond kMaxMarkCapacity, or
// not a number) that the clock cannot take, ending with notDone: what was not done.
std::string TraceTooLongText(double length, const char* notDone);
