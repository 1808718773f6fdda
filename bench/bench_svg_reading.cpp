// How long the SVG reader takes over files made to be hard for it: one element with tens of
// thousands of attributes, a megabyte of small shapes, many text nodes. The reader streams, so
// the time should grow with the file's size only.

#include <benchmark/benchmark.h>

#include <string>

#include "tarvel/clock/curve_files.h"

namespace {

std::string Svg(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>";
}

// One path with `count` attributes before its data: 40,000 make about 389 KB.
std::string ManyAttributes(int count) {
    std::string body = "<path";
    for (int i = 0; i < count; ++i)
        body += " a" + std::to_string(i) + "=\"" + std::to_string(i % 10) + "\"";
    return Svg(body + " d=\"M0 0 H10 V10 Z\"/>");
}

std::string Repeated(const std::string& element, std::size_t bytes) {
    std::string body = "<path d=\"M0 0 H10 V10 Z\"/>";
    while (body.size() < bytes)
        body += element;
    return Svg(body);
}

void Read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        SvgStrokes strokes;
        std::string error;
        benchmark::DoNotOptimize(ParseSvgText(text, strokes, error));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}

void BM_SvgAttributes(benchmark::State& state) {
    Read(state, ManyAttributes(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SvgAttributes)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_SvgSmallPaths(benchmark::State& state) {
    Read(state, Repeated("<path d=\"M0 0 L1 1\"/>", static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_SvgSmallPaths)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_SvgTextNodes(benchmark::State& state) {
    Read(state, Repeated("<t>a</t>", static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_SvgTextNodes)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

void BM_SvgNestedGroups(benchmark::State& state) {
    std::string body;
    for (int i = 0; i < 900; ++i)
        body += "<g transform=\"rotate(1)\">";
    body += "<rect width=\"40\" height=\"10\"/>";
    for (int i = 0; i < 900; ++i)
        body += "</g>";
    Read(state, Svg(body));
}
BENCHMARK(BM_SvgNestedGroups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
