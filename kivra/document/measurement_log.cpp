#include "kivra/document/measurement_log.h"

#include <algorithm>

#include "common/write_file_replacing.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/world/critter_kinds.h"

void MeasurementLog::Record(const CKivraDoc& doc, double dt, std::int64_t first) {
    const std::int64_t step = doc.m_nStepCount;
    while (count_ > 0 && At(count_ - 1).step >= step)
        --count_;
    while (count_ > 0 && At(0).step < first) {
        first_ = (first_ + 1) % ring_.size();
        --count_;
    }
    if (count_ == ring_.size())
        Grow();
    MeasureWorld(doc, dt, At(count_++));
}

void MeasurementLog::Grow() {
    std::vector<WorldMeasurement> grown(std::max<std::size_t>(64, 2 * ring_.size()));
    for (std::size_t i = 0; i < count_; ++i)
        grown[i] = std::move(At(i));
    ring_ = std::move(grown);
    first_ = 0;
}

std::size_t MeasurementLog::BytesPerKeptStep() {
    return 2 * (sizeof(WorldMeasurement) + CritterKinds().size() * sizeof(KindMeasurement));
}

std::size_t MeasurementLog::Bytes() const {
    std::size_t bytes = ring_.capacity() * sizeof(WorldMeasurement);
    for (const WorldMeasurement& row : ring_)
        bytes += row.kinds.capacity() * sizeof(KindMeasurement);
    return bytes;
}

std::size_t MeasurementLog::CountUpTo(std::int64_t step) const {
    // Rows are in step order: the first row after step, by halving.
    std::size_t low = 0;
    std::size_t high = count_;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (Row(mid).step <= step)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::string MeasurementLog::Text(std::int64_t upTo, MeasurementFormat format) const {
    const MeasurementRows rows(format);
    std::string text = rows.WorldHeader();
    const std::size_t n = CountUpTo(upTo);
    for (std::size_t i = 0; i < n; ++i)
        rows.AppendWorld(Row(i), text);
    return text;
}

bool WriteMeasurementFile(const MeasurementLog& log, std::int64_t upTo, const std::string& path) {
    const std::string text = log.Text(upTo, MeasurementFormatForName(path));
    return WriteFileReplacing(
        path, [&text](File& file, std::string&) { return file.Write(text.data(), text.size()); });
}
