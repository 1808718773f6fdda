#pragma once

// The Fit menu's command ids, which are also the view's fit modes.
enum FitMode : int {
    FIT_VARY_BACKGROUND = 6000,  // "&Vary Background Size To Fit Window"
    FIT_CLIP = 6001,             // "Fixed Background Size, &Clip To Window"
    FIT_SQUEEZE = 6002,          // "Fixed Background Size, &Squeeze Image Into Window"
};
