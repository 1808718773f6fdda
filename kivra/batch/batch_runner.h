#pragma once

#include <iosfwd>

#include "kivra/batch/batch_options.h"

struct SpritePictures;
struct WorldMeasurement;

// One world run without a window, in this order:
//  1. The screen metrics are set so that a full-screen canvas is --size (they are put back
//     afterwards), and the process-wide model state is put back to its start-up values: the
//     random generator's start state and the wanderers' shared steering. A run in a process
//     that ran others therefore gives what it gives in a fresh process.
//  2. The sprite pictures are loaded and a new document is made (which builds Homework with
//     the generator as it stands, as the program does).
//  3. The generator is seeded with --seed, or from the calendar time.
//  4. SetUpDemo(--demo), as the Demo command does; or, with --load-world, the world file read
//     into the document as File Open reads it (instead of 3 and 4), a file that is no world
//     ending the run with its message on err.
//  5. --size as the view's first resize in the "Vary Background Size To Fit Window" mode:
//     timing restarted, world pixel size W x H, sprites scaled by W / canvas width and
//     H / canvas height (1 and 1, the canvas being W x H).
//  6. The options that set state: --run-speed (SetRunSpeed, so dt becomes 0.01 x V until the
//     timer's first measurement), then --cursor, then each --parameter in the order given,
//     then --background.
//  7. --steps world steps, each a document Step. With --dt, the world's time step is fixed at
//     D right before the steps begin, so the step timer's measurements (the only thing in a
//     run that reads the real-time clock) never reach dt. So with --seed and --dt the state
//     after N steps depends on the options alone, not on the machine's speed. --trace gets
//     one line after each step; --record and --record-critters rows after every
//     --record-every-th step of the run (through the movie's steps too).
//  8. --out (the canvas as Save Screen Bitmap writes it; PNG for a name ending in ".png").
//  9. --movie: its first frame is the canvas as --out wrote it; each further frame follows
//     --every more steps (traced like the others), (frames - 1) x every steps in all.
// 10. --state, of the last step run, then --save-world. The state's "step" is the document's
//     step count: the steps run, plus those the loaded world had run. The JSON files are
//     opened before the steps, so one that cannot be written ends the run before it starts.
// State written to "-" goes to out. A file that cannot be read or written: the program's
// warning (through the warning sink) or a line on err, and kBatchFailed; so does a canvas
// that cannot be had.
int RunKivraBatch(const KivraBatchOptions& options, std::ostream& out, std::ostream& err);
// The same run with sprite pictures already loaded (a sweep loads them once for all its runs);
// with `last`, the measurements after the last step (or of the world before any, for 0 steps)
// go there too.
int RunKivraBatchWith(const SpritePictures& pictures, const KivraBatchOptions& options,
                      std::ostream& out, std::ostream& err, WorldMeasurement* last);
