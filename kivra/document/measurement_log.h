#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "kivra/document/measurements.h"

class CKivraDoc;

// The measurements of the steps a document keeps for Step Back and the timeline, one row a
// step in step order: what the plot window draws and Export Measurements writes. The rows
// follow the history: a step that runs on from an earlier step replaces the rows after it,
// and rows of steps the history no longer keeps go.
class MeasurementLog {
  public:
    // After a step ran with dt; first is the first step the history still keeps.
    void Record(const CKivraDoc& doc, double dt, std::int64_t first);
    void Clear() { rows_.clear(); }

    std::size_t Size() const { return rows_.size(); }
    const WorldMeasurement& Row(std::size_t i) const { return rows_[i]; }
    // How many rows belong to steps up to step: the rows the shown step has behind it.
    std::size_t CountUpTo(std::int64_t step) const;

    // Those rows as a measurement file (the CSV or JSON Lines kivra-batch --record writes).
    std::string Text(std::int64_t upTo, MeasurementFormat format) const;

  private:
    std::deque<WorldMeasurement> rows_;
};

// Writes the log's rows up to a step to path (the format by its name, as --record chooses),
// replacing an earlier file whole or not at all; a failure shows the file warning and gives
// false.
bool WriteMeasurementFile(const MeasurementLog& log, std::int64_t upTo, const std::string& path);
