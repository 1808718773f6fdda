#include "tarvel/clock/curve_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <system_error>

#include "common/number_text.h"
#include "platform/sys/file.h"
#include "platform/sys/warning.h"
#include "tarvel/clock/svg_drawing.h"

namespace {

// --- Points files ---------------------------------------------------------------------------

bool IsBlank(char c) {
    // The comma counts as a blank, so "1,2" and "1 , 2" split alike; '\r' covers lines that end in
    // "\r\n".
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == ',';
}

// The words of one line, without the comment; at most three are looked at.
int SplitWords(std::string_view line, std::string_view words[3]) {
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos)
        line = line.substr(0, hash);
    int count = 0;
    std::size_t i = 0;
    // A third word is enough to tell that a line is no pair, so the rest of a long line is not
    // split.
    while (i < line.size() && count < 3) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start)
            words[count++] = line.substr(start, i - start);
    }
    return count;
}

enum class Word { kNumber, kNotANumber, kNotFinite };

Word ReadCoordinate(std::string_view word, double& value) {
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+')
        word.remove_prefix(1);
    // Beyond a double's range, "inf" and "nan" are not finite.
    if (!ParseNumberWord(word, value))
        return IsNumberWord(word) ? Word::kNotFinite : Word::kNotANumber;
    if (!std::isfinite(value))
        return Word::kNotFinite;
    return Word::kNumber;
}

std::string LineText(std::size_t line) {
    return "Line " + std::to_string(line);
}

// --- SVG files ------------------------------------------------------------------------------

// Right side up, centred on the origin, the larger side of all strokes together
// kSvgDrawingSize.
bool Normalize(std::vector<std::vector<CurveSample>>& strokes) {
    const CurveSample first = strokes.front().front();
    double minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (const std::vector<CurveSample>& stroke : strokes) {
        for (const CurveSample& p : stroke) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    const double cx = minX / 2 + maxX / 2;
    const double cy = minY / 2 + maxY / 2;
    // Halves first, so that coordinates near a double's limit do not overflow.
    const double half = std::max(maxX / 2 - minX / 2, maxY / 2 - minY / 2);
    if (!(half > 0.0 && std::isfinite(half) && std::isfinite(cx) && std::isfinite(cy)))
        return false;
    const double scale = kSvgDrawingSize / 2 / half;
    // Far from the origin a box one unit of the last place wide has a centre that rounds to an
    // end; what strays beyond the size by that is put back on its edge.
    const double edge = kSvgDrawingSize / 2;
    for (std::vector<CurveSample>& stroke : strokes) {
        for (CurveSample& p : stroke) {
            p.x = std::clamp((p.x - cx) * scale, -edge, edge);
            p.y = std::clamp((cy - p.y) * scale, -edge, edge);
        }
    }
    return true;
}

// --- Files ----------------------------------------------------------------------------------

enum class FileRead { kRead, kCannotOpen, kTooLarge };

FileRead ReadWholeFile(const std::string& fileName, std::string& text) {
    const std::unique_ptr<StdFile> file = StdFile::Open(fileName);
    if (!file)
        return FileRead::kCannotOpen;
    try {
        char piece[16384];
        while (true) {
            const std::size_t count = file->Read(piece, sizeof piece);
            if (count == 0)
                return FileRead::kRead;
            // Tested before the piece is appended, so text never outgrows the cap; a file of
            // exactly that size is still read.
            if (text.size() + count > kMaxCurveFileBytes)
                return FileRead::kTooLarge;
            text.append(piece, count);
        }
    } catch (const std::bad_alloc&) {
        return FileRead::kCannotOpen;
    }
}

template <typename Output>
using TextParser = bool (*)(std::string_view, Output&, std::string&);

template <typename Output>
bool ReadCurveFile(const std::string& fileName, TextParser<Output> parse, Output& out) {
    std::string text;
    switch (ReadWholeFile(fileName, text)) {
        case FileRead::kCannotOpen:
            ShowWarning(fileName, "Can't open file!");
            return false;
        case FileRead::kTooLarge:
            ShowWarning(fileName, "The file is larger than " +
                                      std::to_string(kMaxCurveFileBytes >> 20) + " MiB.");
            return false;
        case FileRead::kRead:
            break;
    }
    Output read;
    std::string error;
    bool parsed = false;
    try {
        parsed = parse(text, read, error);
    } catch (const std::bad_alloc&) {
        error = "The file is too large to be read.";
    }
    if (!parsed) {
        ShowWarning(fileName, error);
        return false;
    }
    out = std::move(read);
    return true;
}

bool Resampled(const std::string& fileName, const std::vector<CurveSample>& curve,
               std::vector<CurveSample>& samples) {
    std::vector<CurveSample> resampled = ResampleByArcLength(curve, kArcLengthSamples);
    // An empty result is taken to mean a curve without length.
    if (resampled.empty()) {
        ShowWarning(fileName, "The drawing has no length.");
        return false;
    }
    samples = std::move(resampled);
    return true;
}

}  // namespace

bool ParsePointsText(std::string_view text, std::vector<CurveSample>& points, std::string& error) {
    std::vector<CurveSample> read;
    std::size_t lineNumber = 0;
    // A byte order mark is no part of the first line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty()) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // an editor.
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // A last line without a line break takes all the remaining text, which ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);

        std::string_view words[3];
        const int count = SplitWords(line, words);
        if (count == 0)
            continue;
        CurveSample p;
        Word x = Word::kNotANumber, y = Word::kNotANumber;
        // With one word or three, both results keep kNotANumber and the line is refused below.
        if (count == 2) {
            x = ReadCoordinate(words[0], p.x);
            y = ReadCoordinate(words[1], p.y);
        }
        if (x == Word::kNotANumber || y == Word::kNotANumber) {
            error = LineText(lineNumber) + " is not a pair of numbers \"x y\".";
            return false;
        }
        if (x == Word::kNotFinite || y == Word::kNotFinite) {
            error = LineText(lineNumber) + " holds a number that is not finite.";
            return false;
        }
        // A coordinate exactly at the limit is accepted. The cast only shortens the number in the
        // message.
        if (std::fabs(p.x) > kMaxPointCoordinate || std::fabs(p.y) > kMaxPointCoordinate) {
            error = LineText(lineNumber) + " lies beyond " +
                    std::to_string(static_cast<int>(kMaxPointCoordinate)) +
                    " from the origin, farther than the hands reach.";
            return false;
        }
        // Tested before the point is added, so a file with exactly kMaxCurvePoints points is
        // accepted.
        if (read.size() == kMaxCurvePoints) {
            error = "The file holds more than " + std::to_string(kMaxCurvePoints) + " points.";
            return false;
        }
        read.push_back(p);
    }
    if (read.empty()) {
        error = "The file holds no points.";
        return false;
    }
    if (read.size() == 1) {
        error = "The file holds only one point; a curve needs two or more.";
        return false;
    }
    points = std::move(read);
    return true;
}

bool ParseSvgText(std::string_view text, SvgStrokes& strokes, std::string& error) {
    SvgStrokes read;
    if (!ParseSvgStrokes(text, kMaxCurvePoints, read, error))
        return false;
    if (!Normalize(read.strokes)) {
        error = "The path has no extent.";
        return false;
    }
    strokes = std::move(read);
    return true;
}

bool ParseSvgText(std::string_view text, std::vector<CurveSample>& curve, std::string& error) {
    SvgStrokes strokes;
    if (!ParseSvgText(text, strokes, error))
        return false;
    curve = JoinStrokes(strokes);
    return true;
}

bool ReadPointsFile(const std::string& fileName, std::vector<CurveSample>& points) {
    return ReadCurveFile<std::vector<CurveSample>>(fileName, ParsePointsText, points);
}

bool ReadSvgFile(const std::string& fileName, SvgStrokes& strokes) {
    return ReadCurveFile<SvgStrokes>(fileName, ParseSvgText, strokes);
}

bool ReadPointsSamples(const std::string& fileName, bool resample,
                       std::vector<CurveSample>& samples) {
    std::vector<CurveSample> points;
    if (!ReadPointsFile(fileName, points))
        return false;
    if (resample)
        return Resampled(fileName, points, samples);
    // Without resampling the points keep the file's own number and spacing.
    samples = std::move(points);
    return true;
}

bool ReadSvgSamples(const std::string& fileName, std::vector<CurveSample>& samples,
                    int* strokeCount) {
    SvgStrokes strokes;
    if (!ReadSvgFile(fileName, strokes) || !Resampled(fileName, JoinStrokes(strokes), samples))
        return false;
    if (strokeCount)
        *strokeCount = static_cast<int>(strokes.strokes.size());
    return true;
}

StrokeLayout WholeCurveLayout(std::vector<CurveSample> samples) {
    StrokeLayout layout;
    const int m = static_cast<int>(samples.size());
    layout.samples = std::move(samples);
    layout.inked.assign(layout.samples.size(), true);
    if (m > 0)
        layout.strokes.push_back({0, m - 1});
    return layout;
}

bool ReadSvgStrokes(const std::string& fileName, StrokeLayout& layout, int* strokeCount) {
    SvgStrokes strokes;
    if (!ReadSvgFile(fileName, strokes))
        return false;
    StrokeLayout read;
    if (strokes.strokes.size() < 2 || !LayOutStrokes(strokes.strokes, kArcLengthSamples, read)) {
        std::vector<CurveSample> samples;
        if (!Resampled(fileName, JoinStrokes(strokes), samples))
            return false;
        read = WholeCurveLayout(std::move(samples));
    }
    layout = std::move(read);
    if (strokeCount)
        *strokeCount = static_cast<int>(strokes.strokes.size());
    return true;
}
