/*
 * Times repeated writes of the same content to one path and reduces them to a median and a 95th
 * percentile for printing. Failed writes are reported on stderr and left out of the figures.
 */
#pragma once
// Times a document write callable: any function taking (path, content). The
// command channel can be measured by passing a callable that goes through it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "shell/result.hpp"

namespace quorvane::bench {

using WriteFn = std::function<Result<void>(const std::string& path, const std::string& content)>;

struct Figures {
  std::string name;
  double median_ms = 0;
  double p95_ms = 0;
};

inline Figures time_writes(std::string name, const WriteFn& write, const std::string& path,
                           const std::string& content, int runs) {
  // The first write is not timed, so the cost of creating the target stays out of the samples.
  if (!write(path, content)) std::fprintf(stderr, "%s: warm-up write failed\n", name.c_str());
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Result<void> result = write(path, content);
    const auto end = std::chrono::steady_clock::now();
    if (!result) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), result.error().c_str());
      continue;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  Figures figures{std::move(name)};
  // With no successful run both figures stay 0, and the indexing below needs at least one sample.
  if (ms.empty()) return figures;
  std::sort(ms.begin(), ms.end());
  const std::size_t n = ms.size();
  figures.median_ms = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
  // Nearest rank: 30 samples give ceil(28.5) = 29, so index 28, the second slowest.
  figures.p95_ms = ms[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1];
  return figures;
}

inline void print(const Figures& f) {
  std::printf("  %-28s median %8.2f ms   p95 %8.2f ms\n", f.name.c_str(), f.median_ms, f.p95_ms);
}

}  // namespace quorvane::bench
