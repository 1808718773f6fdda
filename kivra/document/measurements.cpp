#include "kivra/document/measurements.h"

#include <cmath>

#include "common/json_writer.h"
#include "common/number_text.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/world/critter_kinds.h"

namespace {

std::size_t KindIndex(const Critter& critter) {
    return static_cast<std::size_t>(&KindOf(critter) - CritterKinds().data());
}

// The kind's row of each critter, found by name only when the name differs from the last
// critter's: every critter of a class returns the same literal, and the desktop program
// measures every step of worlds of many thousand critters, most of them next to their kin.
class KindRows {
  public:
    std::size_t Of(const Critter& critter) {
        const char* name = critter.KindName();
        if (name != lastName_) {
            lastName_ = name;
            lastRow_ = KindIndex(critter);
        }
        return lastRow_;
    }

  private:
    const char* lastName_ = nullptr;
    std::size_t lastRow_ = 0;
};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A double as a cell: 17 significant digits; a value JSON cannot hold is null there and
// empty in CSV (pandas reads an empty cell as missing).
void AppendDouble(MeasurementFormat format, double v, std::string& out) {
    if (!std::isfinite(v)) {
        out += format == MeasurementFormat::kJsonLines ? "null" : "";
        return;
    }
    out += FormatNumber(v).view();
}

// Appends rows field by field: "a,b,c\n" or {"a": 1, "b": 2}\n.
class RowText {
  public:
    RowText(MeasurementFormat format, const std::vector<std::string>& columns, std::string& out)
        : format_(format), columns_(columns), out_(out) {
        if (format_ == MeasurementFormat::kJsonLines)
            out_ += '{';
    }
    ~RowText() { out_ += format_ == MeasurementFormat::kJsonLines ? "}\n" : "\n"; }

    void Integer(std::int64_t v) {
        Next();
        out_ += std::to_string(v);
    }
    void Double(double v) {
        Next();
        AppendDouble(format_, v, out_);
    }
    void Text(std::string_view v) {
        Next();
        out_ += format_ == MeasurementFormat::kJsonLines ? QuoteJsonString(v) : CsvCell(v);
    }

  private:
    void Next() {
        if (column_ > 0)
            out_ += format_ == MeasurementFormat::kJsonLines ? ", " : ",";
        if (format_ == MeasurementFormat::kJsonLines)
            out_ += QuoteJsonString(columns_[column_]) + ": ";
        ++column_;
    }

    MeasurementFormat format_;
    const std::vector<std::string>& columns_;
    std::string& out_;
    std::size_t column_ = 0;
};

}  // namespace

void MeasureWorld(const CKivraDoc& doc, double dt, WorldMeasurement& m) {
    const CritterList& list = *doc.m_pCritters;
    m.step = doc.m_nStepCount;
    m.time = doc.m_dWorldTime;
    m.dt = dt;
    const Critter* focus = list.Focus();
    m.score = focus ? focus->score : 0;
    m.contacts = doc.m_nContacts;
    m.kinds.assign(CritterKinds().size(), KindMeasurement{});
    KindRows rows;
    for (int i = 0; i < list.Count(); ++i) {
        const Critter& c = *list(i);
        KindMeasurement& k = m.kinds[rows.Of(c)];
        ++k.count;
        k.meanSpeed += c.speed;
        k.score += c.score;
    }
    for (KindMeasurement& k : m.kinds) {
        if (k.count > 0)
            k.meanSpeed /= k.count;
    }
}

MeasurementFormat MeasurementFormatForName(std::string_view path) {
    return EndsWith(path, ".jsonl") ? MeasurementFormat::kJsonLines : MeasurementFormat::kCsv;
}

const std::vector<std::string>& WorldMeasurementColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c = {"step", "time", "dt", "score", "contacts"};
        for (const CritterKind& kind : CritterKinds()) {
            const std::string name = kind.name;
            c.push_back(name + ".count");
            c.push_back(name + ".meanSpeed");
            c.push_back(name + ".score");
        }
        return c;
    }();
    return columns;
}

const std::vector<std::string>& CritterMeasurementColumns() {
    static const std::vector<std::string> columns = {"step", "index", "kind", "x",
                                                     "y",    "vx",    "vy",   "score"};
    return columns;
}

void AppendWorldValues(const WorldMeasurement& m, std::vector<std::string>& values) {
    auto number = [&](double v) {
        std::string text;
        AppendDouble(MeasurementFormat::kCsv, v, text);
        values.push_back(std::move(text));
    };
    values.push_back(std::to_string(m.step));
    number(m.time);
    number(m.dt);
    values.push_back(std::to_string(m.score));
    values.push_back(std::to_string(m.contacts));
    for (const KindMeasurement& k : m.kinds) {
        values.push_back(std::to_string(k.count));
        number(k.meanSpeed);
        values.push_back(std::to_string(k.score));
    }
}

std::string MeasurementRows::WorldHeader() const {
    return format_ == MeasurementFormat::kCsv ? CsvLine(WorldMeasurementColumns()) : "";
}

std::string MeasurementRows::CritterHeader() const {
    return format_ == MeasurementFormat::kCsv ? CsvLine(CritterMeasurementColumns()) : "";
}

void MeasurementRows::AppendWorld(const WorldMeasurement& m, std::string& out) const {
    RowText row(format_, WorldMeasurementColumns(), out);
    row.Integer(m.step);
    row.Double(m.time);
    row.Double(m.dt);
    row.Integer(m.score);
    row.Integer(m.contacts);
    for (const KindMeasurement& k : m.kinds) {
        row.Integer(k.count);
        row.Double(k.meanSpeed);
        row.Integer(k.score);
    }
}

void MeasurementRows::AppendCritters(std::int64_t step, const CritterList& list,
                                     std::string& out) const {
    for (int i = 0; i < list.Count(); ++i) {
        const Critter& c = *list(i);
        RowText row(format_, CritterMeasurementColumns(), out);
        row.Integer(step);
        row.Integer(i);
        row.Text(c.KindName());
        row.Double(c.position.x);
        row.Double(c.position.y);
        row.Double(c.velocity.x);
        row.Double(c.velocity.y);
        row.Integer(c.score);
    }
}

std::string CsvCell(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string cell = "\"";
    for (char ch : text) {
        if (ch == '"')
            cell += '"';
        cell += ch;
    }
    return cell + "\"";
}

std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvCell(cells[i]);
    }
    return line + "\n";
}
