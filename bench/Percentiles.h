#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The figures every latency benchmark prints: a quantile of its samples, read as the sample at
// Q × (count − 1) once they are sorted (so the p99 of fewer than a hundred samples is the last but one or
// the greatest), and the usual three of them at once.
struct TPercentiles {
  double P50 = 0;
  double P99 = 0;
  double Max = 0;
};

// Q from 0 to 1; 0 for no samples.
inline double Percentile(std::vector<double> Values, double Q) {
  if (Values.empty()) {
    return 0;
  }
  std::sort(Values.begin(), Values.end());
  return Values[static_cast<size_t>(Q * static_cast<double>(Values.size() - 1))];
}

inline TPercentiles Percentiles(std::vector<double> Values) {
  if (Values.empty()) {
    return {};
  }
  std::sort(Values.begin(), Values.end());
  const auto at = [&Values](double Q) {
    return Values[static_cast<size_t>(Q * static_cast<double>(Values.size() - 1))];
  };
  return {at(0.5), at(0.99), Values.back()};
}
