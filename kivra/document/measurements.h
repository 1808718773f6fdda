#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CKivraDoc;
class CritterList;

// What a world measures after a step, for a table (a spreadsheet, pandas) rather than a picture.
// Units: time and dt in world seconds, positions in world units, speeds and velocities in world
// units per second; scores are counts of contact steps weighted by the score table.
//
// Per kind of the kind table (every kind, in the table's order, so the columns are the same for
// every world): how many critters there are, their mean speed (0 when there are none) and the
// sum of their scores.
struct KindMeasurement {
    int count = 0;
    double meanSpeed = 0.0;
    std::int64_t score = 0;
    bool operator==(const KindMeasurement&) const = default;
};

struct WorldMeasurement {
    std::int64_t step = 0;               // the document's step count
    double time = 0.0;                   // world time: the steps' dt summed
    double dt = 0.0;                     // the time step the last step ran with
    int score = 0;                       // the focus critter's, as the Score dialog shows it
    int contacts = 0;                    // pairs of critters that touched in the last step
    std::vector<KindMeasurement> kinds;  // one per row of CritterKinds()
    bool operator==(const WorldMeasurement&) const = default;
};

// The document as it stands after a step run with dt. Reuses m's storage: after the first call
// it allocates nothing.
void MeasureWorld(const CKivraDoc& doc, double dt, WorldMeasurement& m);

// The files measurements go to: comma-separated values with a header line, or JSON Lines (one
// object a line, keys as the CSV's columns) for a name ending in ".jsonl".
enum class MeasurementFormat { kCsv, kJsonLines };
MeasurementFormat MeasurementFormatForName(std::string_view path);

// The columns of a world row: step, time, dt, score, contacts, then per kind KIND.count,
// KIND.meanSpeed, KIND.score.
const std::vector<std::string>& WorldMeasurementColumns();
// The columns of a critter row: step, index, kind, x, y, vx, vy, score.
const std::vector<std::string>& CritterMeasurementColumns();

// A world row's values as text, in WorldMeasurementColumns()'s order: integers as they are,
// doubles with 17 significant digits (they read back to the same value).
void AppendWorldValues(const WorldMeasurement& m, std::vector<std::string>& values);

// Rows of measurements as text for a file of the given format. Appending reuses out's storage.
class MeasurementRows {
  public:
    explicit MeasurementRows(MeasurementFormat format) : format_(format) {}

    // The CSV header line of a world file, or nothing for JSON Lines.
    std::string WorldHeader() const;
    std::string CritterHeader() const;
    void AppendWorld(const WorldMeasurement& m, std::string& out) const;
    // One row per critter of the list, in list order.
    void AppendCritters(std::int64_t step, const CritterList& list, std::string& out) const;

  private:
    MeasurementFormat format_;
};

// A CSV header line of these columns (each quoted when it has to be).
std::string CsvLine(const std::vector<std::string>& cells);
// A cell as CSV writes it: in double quotes (doubled inside) when it holds a comma, a quote or
// a line break.
std::string CsvCell(std::string_view text);
