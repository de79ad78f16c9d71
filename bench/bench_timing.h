#pragma once
// Timing shared by the benchmark programs: run a step a number of times and print its median and 99th
// percentile in milliseconds, one line a figure; and the percentile of a set of figures taken elsewhere.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct Figures {
  double p50 = 0, p99 = 0;
};

inline Figures Measure(int runs, const std::function<void()>& step) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    step();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

// The p-th percentile (0 to 100) of the values by the nearest rank: p 0 is the smallest, p 100 the largest.
// NaN for no values.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
  return v[std::min(v.size() - 1, rank > 0 ? rank - 1 : 0)];
}

inline void Print(const std::string& what, int runs, Figures f) {
  std::printf("%-62s %5d runs  p50 %8.3f ms  p99 %8.3f ms\n", what.c_str(), runs, f.p50, f.p99);
  std::fflush(stdout);
}

}  // namespace bench
