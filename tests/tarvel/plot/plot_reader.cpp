#include "tests/tarvel/plot/plot_reader.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "common/picture_format.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/pen_brush.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ReadInteger(std::string_view s, long& value) {
    if (s.empty())
        return false;
    const std::string text(s);
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() + text.size();
}

bool ReadDecimal(std::string_view s, double& value) {
    if (s.empty())
        return false;
    const std::string text(s);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

// The pen's state as commands move it.
struct PenState {
    explicit PenState(ReadPlot& read) : plot(read) {}

    ReadPlot& plot;
    int number = 0;
    bool down = false;
    Vector2 at;

    void Lift() { down = false; }
    void Lower() {
        if (!down)
            plot.strokes.push_back({number, {at}});
        down = true;
    }
    void MoveTo(Vector2 p) {
        at = p;
        plot.visited.push_back(p);
        if (down)
            plot.strokes.back().points.push_back(p);
    }
};

}  // namespace

ReadPlot ReadHpgl(std::string_view text) {
    ReadPlot plot;
    PenState pen(plot);
    bool initialised = false;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        if (end == std::string_view::npos) {
            if (!Trim(text).empty())
                plot.faults.push_back("unterminated command");
            break;
        }
        const std::string_view command = Trim(text.substr(0, end));
        text.remove_prefix(end + 1);
        if (command.size() < 2) {
            plot.faults.push_back("bad command '" + std::string(command) + "'");
            continue;
        }
        const std::string_view name = command.substr(0, 2);
        std::string_view rest = command.substr(2);
        std::vector<long> values;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            long value = 0;
            if (!ReadInteger(rest.substr(0, comma), value)) {
                plot.faults.push_back("bad number in '" + std::string(command) + "'");
                break;
            }
            values.push_back(value);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        if (name == "IN") {
            initialised = true;
            pen.number = 0;
            pen.down = false;
            pen.at = Vector2();
        } else if (!initialised) {
            plot.faults.push_back("command before IN");
        } else if (name == "SP" && values.size() == 1) {
            pen.Lift();
            pen.number = static_cast<int>(values[0]);
        } else if ((name == "PU" || name == "PD") && values.size() % 2 == 0) {
            if (name == "PU")
                pen.Lift();
            else if (pen.number <= 0)
                plot.faults.push_back("pen down without a pen");
            else
                pen.Lower();
            for (std::size_t k = 0; k < values.size(); k += 2)
                pen.MoveTo({values[k] / 40.0, values[k + 1] / 40.0});
        } else {
            plot.faults.push_back("unknown command '" + std::string(command) + "'");
        }
    }
    plot.endsLifted = !pen.down && pen.number == 0;
    return plot;
}

ReadPlot ReadGcode(std::string_view text, std::string_view penUp, std::string_view penDown) {
    ReadPlot plot;
    PenState pen(plot);
    pen.number = 1;
    bool lifted = false;  // the pen-up command has been given since the last pen-down
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = Trim(line);
        if (line == penUp) {
            pen.Lift();
            lifted = true;
            continue;
        }
        if (line == penDown) {
            pen.Lower();
            lifted = false;
            continue;
        }
        if (const std::size_t comment = line.find(';'); comment != std::string_view::npos) {
            const std::string_view note = Trim(line.substr(comment + 1));
            if (note.starts_with("pen "))
                pen.number = std::atoi(std::string(note.substr(4)).c_str());
            line = Trim(line.substr(0, comment));
        }
        if (line.empty() || line == "G21" || line == "G90" || line == "M0" || line == "M2")
            continue;
        const bool rapid = line.starts_with("G0 ");
        if (!rapid && !line.starts_with("G1 ")) {
            plot.faults.push_back("unknown line '" + std::string(line) + "'");
            continue;
        }
        Vector2 p = pen.at;
        std::string_view words = line.substr(3);
        while (!words.empty()) {
            const std::size_t space = words.find(' ');
            const std::string_view word = words.substr(0, space);
            words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
            double value = 0.0;
            if (word.size() < 2 || !ReadDecimal(word.substr(1), value)) {
                plot.faults.push_back("bad word in '" + std::string(line) + "'");
                break;
            }
            if (word[0] == 'X')
                p.x = value;
            else if (word[0] == 'Y')
                p.y = value;
            else if (word[0] != 'F' || rapid)
                plot.faults.push_back("unknown word in '" + std::string(line) + "'");
        }
        if (rapid && !lifted)
            plot.faults.push_back("travel with the pen down: '" + std::string(line) + "'");
        if (!rapid && lifted)
            plot.faults.push_back("drawing move with the pen up: '" + std::string(line) + "'");
        pen.MoveTo(p);
    }
    plot.endsLifted = lifted;
    return plot;
}

bool RenderPlot(const ReadPlot& plot, double widthMm, double heightMm, double pixelsPerMm,
                const std::string& path) {
    const int width = static_cast<int>(std::ceil(widthMm * pixelsPerMm));
    const int height = static_cast<int>(std::ceil(heightMm * pixelsPerMm));
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width, height, 32);
    if (!bitmap)
        return false;
    Dc dc(bitmap.get());
    dc.SelectBrush(SolidBrush(kWhite));
    dc.PatBlt(0, 0, width, height);
    dc.SelectPen(SolidPen(1, kBlack));
    const auto pixel = [&](Vector2 p) {
        return PixelPoint{static_cast<int>(std::lround(p.x * pixelsPerMm)),
                          static_cast<int>(std::lround((heightMm - p.y) * pixelsPerMm))};
    };
    for (const ReadPlot::Stroke& stroke : plot.strokes) {
        const PixelPoint first = pixel(stroke.points.front());
        dc.MoveTo(first.x, first.y);
        for (const Vector2& p : stroke.points) {
            const PixelPoint q = pixel(p);
            dc.LineTo(q.x, q.y);
        }
    }
    return SavePicture(path, bitmap.get());
}
