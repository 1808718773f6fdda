#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tarvel/clock/curve_fit.h"
#include "tarvel/clock/stroke_fit.h"
#include "tarvel/clock/svg_drawing.h"

// Drawings to fit a clock to, read from files.
//
// A points file is text, one "x y" pair a line (world units, y up; the two numbers separated
// by spaces, tabs or a comma; a leading '+' allowed); blank lines and anything after a '#' are
// skipped. The points are samples spaced evenly in time over one period, as a trace's marks
// are. It is refused when it holds no point or only one, more than kMaxCurvePoints, a line that
// is not such a pair, a number that is not finite (also one too large for a double), or a
// coordinate beyond +-kMaxPointCoordinate.
//
// An SVG file gives its strokes (see svg_drawing.h: every subpath of every path and basic
// shape, through their transforms), turned right side up (SVG's y points down) and scaled
// together about the centre of their bounding box to the origin, their larger side
// kSvgDrawingSize world units. Until strokes are drawn apart, they are joined in document order
// into one closed curve, to be resampled by arc length. Refused as svg_drawing.h says, when
// there are more than kMaxCurvePoints points, or when the strokes have no extent.
//
// Files beyond kMaxCurveFileBytes are refused too. The Read functions report a refusal with
// ShowWarning (caption: the file name): "Can't open file!" for a file that cannot be opened or
// read, else a sentence that says what is wrong; the output is then left as it was.

inline constexpr std::size_t kMaxCurveFileBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxCurvePoints = 1000000;
// Every fitted length is at most the largest distance of a sample from the origin, here under
// 1000, the longest hand the clock takes.
inline constexpr double kMaxPointCoordinate = 700.0;
inline constexpr double kSvgDrawingSize = 10.0;

// The file's text read as above; false with a one-sentence message.
bool ParsePointsText(std::string_view text, std::vector<CurveSample>& points, std::string& error);
bool ParseSvgText(std::string_view text, SvgStrokes& strokes, std::string& error);
// The strokes joined into one curve.
bool ParseSvgText(std::string_view text, std::vector<CurveSample>& curve, std::string& error);

bool ReadPointsFile(const std::string& fileName, std::vector<CurveSample>& points);
bool ReadSvgFile(const std::string& fileName, SvgStrokes& strokes);

// What a fit of a drawing file needs: the samples evenly spaced in time over one period. A
// points file's points as they are, or resampled by arc length to kArcLengthSamples when
// resample is set; an SVG file's joined strokes always resampled so (strokeCount, when given,
// takes how many strokes were read). False after the reader's warning, or after the warning
// "The drawing has no length." (caption: the file name) when there is nothing to resample.
bool ReadPointsSamples(const std::string& fileName, bool resample,
                       std::vector<CurveSample>& samples);
bool ReadSvgSamples(const std::string& fileName, std::vector<CurveSample>& samples,
                    int* strokeCount = nullptr);
// An SVG file's drawing as a fit of several strokes takes it: one stroke as ReadSvgSamples
// gives it (one closed curve, inked all round), several laid out by LayOutStrokes for a chain
// that lifts its pen over the joins; so many strokes that their joins would take more than half
// of the samples are joined into one curve instead. strokeCount takes how many were read.
bool ReadSvgStrokes(const std::string& fileName, StrokeLayout& layout, int* strokeCount = nullptr);
// A curve taken whole: its samples, one stroke of all of them, never lifted.
StrokeLayout WholeCurveLayout(std::vector<CurveSample> samples);
