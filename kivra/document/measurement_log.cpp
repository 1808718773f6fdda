#include "kivra/document/measurement_log.h"

#include <algorithm>

#include "common/write_file_replacing.h"
#include "kivra/document/kivra_doc.h"

void MeasurementLog::Record(const CKivraDoc& doc, double dt, std::int64_t first) {
    const std::int64_t step = doc.m_nStepCount;
    while (!rows_.empty() && rows_.back().step >= step)
        rows_.pop_back();
    while (!rows_.empty() && rows_.front().step < first)
        rows_.pop_front();
    rows_.emplace_back();
    MeasureWorld(doc, dt, rows_.back());
}

std::size_t MeasurementLog::CountUpTo(std::int64_t step) const {
    return static_cast<std::size_t>(
        std::upper_bound(rows_.begin(), rows_.end(), step,
                         [](std::int64_t s, const WorldMeasurement& m) { return s < m.step; }) -
        rows_.begin());
}

std::string MeasurementLog::Text(std::int64_t upTo, MeasurementFormat format) const {
    const MeasurementRows rows(format);
    std::string text = rows.WorldHeader();
    const std::size_t n = CountUpTo(upTo);
    for (std::size_t i = 0; i < n; ++i)
        rows.AppendWorld(rows_[i], text);
    return text;
}

bool WriteMeasurementFile(const MeasurementLog& log, std::int64_t upTo, const std::string& path) {
    const std::string text = log.Text(upTo, MeasurementFormatForName(path));
    return WriteFileReplacing(
        path, [&text](File& file, std::string&) { return file.Write(text.data(), text.size()); });
}
