#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    // A new world's log starts empty and without the room another world's long run took.
    void Clear() {
        first_ = 0;
        count_ = 0;
        ring_ = {};
    }
    // The most memory the log takes for each step the history keeps: a row, and as much again
    // for the ring's room (it at most doubles the rows it held).
    static std::size_t BytesPerKeptStep();
    // The memory it holds.
    std::size_t Bytes() const;

    std::size_t Size() const { return count_; }
    const WorldMeasurement& Row(std::size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
    // How many rows belong to steps up to step: the rows the shown step has behind it.
    std::size_t CountUpTo(std::int64_t step) const;

    // Those rows as a measurement file (the CSV or JSON Lines kivra-batch --record writes).
    std::string Text(std::int64_t upTo, MeasurementFormat format) const;

  private:
    WorldMeasurement& At(std::size_t i) { return ring_[(first_ + i) % ring_.size()]; }
    // Twice the room (at least some), the rows kept in order from the start.
    void Grow();

    // The rows in a ring that only ever grows: a step that drops the oldest row and adds one
    // reuses that row's storage, so once the log holds the history's steps a step allocates
    // nothing for it.
    std::vector<WorldMeasurement> ring_;
    std::size_t first_ = 0;  // index in ring_ of row 0
    std::size_t count_ = 0;
};

// Writes the log's rows up to a step to path (the format by its name, as --record chooses),
// replacing an earlier file whole or not at all; a failure shows the file warning and gives
// false.
bool WriteMeasurementFile(const MeasurementLog& log, std::int64_t upTo, const std::string& path);
