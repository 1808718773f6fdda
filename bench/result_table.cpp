/*
 * Gathers the processor time of each successful benchmark repetition under its function name, then
 * reduces such a list to its median and range and formats them as text.
 */
#include "bench/result_table.h"

#include <algorithm>
#include <cstdio>

void ResultCollector::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregate rows, such as means, are derived from the repetitions and would distort the
        // median.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        // Dividing by the unit's multiplier gives seconds: 412.3 us / 1e6 = 0.0004123.
        seconds_[run.run_name.function_name].push_back(
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
    }
}

const std::vector<double>* ResultCollector::Seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? nullptr : &it->second;
}

Summary Summarize(std::vector<double> values) {
    Summary s;
    s.count = static_cast<int>(values.size());
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    s.min = values.front();
    s.max = values.back();
    return s;
}

std::string FormatSummary(const Summary& s) {
    if (s.count == 0)
        return "";
    char text[96];
    std::snprintf(text, sizeof text, "%8.1f us (%.1f-%.1f)", s.median * 1e6, s.min * 1e6,
                  s.max * 1e6);
    return text;
}
