#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace skerrow::bench {

/// The median and 95th percentile of a set of samples.
struct Summary {
    double median = 0;
    double p95 = 0;
};
Summary summarise(std::vector<double> samples);

double milliseconds(std::chrono::steady_clock::duration duration);

/// Runs a program (argv[0] a path) with `input` on its stdin and its stdout thrown away, and waits for it; the
/// wall time in milliseconds.
double timedRun(const std::vector<std::string>& argv, const std::string& input);

}  // namespace skerrow::bench
