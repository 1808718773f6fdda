// Any bytes as the command line of tarvel-batch (see argument_list.h), given to its parser,
// which runs nothing.
//
// Checked on every input: a refusal comes with a one-line message; an acceptance holds only
// values that the options allow, so the runner never meets a size, count, style, file name or
// plot setting that its checks let through by mistake.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/option_values.h"
#include "fuzz/argument_list.h"
#include "fuzz/fuzz_support.h"
#include "tarvel/batch/batch_options.h"
#include "tarvel/clock/display_style.h"
#include "tarvel/clock/figure_page.h"
#include "tarvel/clock/presets.h"
#include "tarvel/plot/plot_drawing.h"
#include "tarvel/plot/plot_formats.h"

namespace {

void CheckAction(const BatchAction& a) {
    switch (a.kind) {
        case BatchActionKind::kPreset:
            FUZZ_CHECK(a.integer >= 0 && a.integer < kPresetCount);
            break;
        case BatchActionKind::kRandomize:
            FUZZ_CHECK(a.integer >= 0 && a.integer <= 31);
            break;
        case BatchActionKind::kStyle:
            FUZZ_CHECK(FindDisplayStyle(a.integer) != nullptr);
            break;
        case BatchActionKind::kErase:
        case BatchActionKind::kSmooth:
        case BatchActionKind::kKeepAspect:
            FUZZ_CHECK(a.integer == 0 || a.integer == 1);
            break;
        case BatchActionKind::kZoom:
            FUZZ_CHECK(std::isfinite(a.value) && a.value > 0.0);
            break;
        case BatchActionKind::kSteps:
            FUZZ_CHECK(a.integer >= 0);
            break;
        case BatchActionKind::kLoad:
        case BatchActionKind::kSave:
        case BatchActionKind::kOut:
            FUZZ_CHECK(!a.path.empty() && a.path != "-");
            break;
        case BatchActionKind::kState:
            FUZZ_CHECK(!a.path.empty());
            break;
        case BatchActionKind::kPlot:
            FUZZ_CHECK(PlotFormatForName(a.path) != nullptr);
            break;
        case BatchActionKind::kPlotPage:
            FUZZ_CHECK(a.integer >= 0 && a.integer < static_cast<int>(PaperSizes().size()));
            FUZZ_CHECK(a.px == 0 || a.px == 1);
            break;
        case BatchActionKind::kPlotMargin:
            FUZZ_CHECK(a.value >= 0.0 && a.value <= FigurePage::kMaxMarginMm);
            break;
        case BatchActionKind::kPlotTolerance:
            FUZZ_CHECK(a.value >= 0.0 && a.value <= PlotSettings::kMaxToleranceMm);
            break;
        case BatchActionKind::kPlotFeed:
            FUZZ_CHECK(a.value >= PlotSettings::kMinFeed && a.value <= PlotSettings::kMaxFeed);
            break;
        case BatchActionKind::kPlotPenUp:
        case BatchActionKind::kPlotPenDown:
            FUZZ_CHECK(IsPenCommand(a.path));
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = fuzz::ArgumentList(data, size);
    BatchOptions options;
    std::string error;
    if (!ParseBatchOptions(args, options, error)) {
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(options.width >= 1 && options.width <= kMaxBatchPixelSize);
    FUZZ_CHECK(options.height >= 1 && options.height <= kMaxBatchPixelSize);
    for (const BatchAction& action : options.actions)
        CheckAction(action);
    return 0;
}
