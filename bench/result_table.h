#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// Keeps the time per iteration of every repetition, by benchmark name, and prints nothing: the
// program prints one table of its own from the figures once every benchmark has run.
class ResultCollector : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;

    // Processor seconds per iteration (as the benchmark measured them), one entry per
    // repetition.
    const std::vector<double>* Seconds(const std::string& name) const;

  private:
    std::map<std::string, std::vector<double>> seconds_;
};

// Median, smallest and largest of a set of repetitions (the median of an even count is the
// mean of the two middle values).
struct Summary {
    double median = 0.0;
    double min = 0.0;
    double max = 0.0;
    int count = 0;
};
Summary Summarize(std::vector<double> values);

// "412.3 us (405.1-430.0)": microseconds, to one decimal below 10000 us.
std::string FormatSummary(const Summary& s);
