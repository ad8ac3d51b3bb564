#pragma once
// One connection to the CUPS scheduler for one command, with every wait
// bounded (timing.hpp): listing the destinations and submitting one job.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/printing/destinations.hpp"
#include "commands/printing/timing.hpp"

typedef struct _http_s http_t;

namespace quorvane::commands::printing {

using JobOptions = std::vector<std::pair<std::string, std::string>>;

struct Submission {
  int job_id = 0;
  std::string_view failure;  // texts::kTempFileFailed or kCupsPrintFileFailed
  std::string detail;        // the system's or the scheduler's own words
  bool ok() const { return job_id > 0; }
};

class CupsSession {
 public:
  // Connects to the scheduler named by the CUPS client settings; each wait
  // ends after the given bounds.
  CupsSession(std::chrono::milliseconds connect_timeout = timing::connect_timeout,
              std::chrono::milliseconds reply_timeout = timing::reply_timeout);
  ~CupsSession();
  CupsSession(const CupsSession&) = delete;
  CupsSession& operator=(const CupsSession&) = delete;

  bool connected() const { return http_ != nullptr; }
  const std::string& server() const { return server_; }

  // In the order CUPS lists them; none when the scheduler cannot be reached.
  std::vector<Destination> destinations();

  // Writes the bytes unchanged into a new temporary file and submits it to
  // the destination. A null title names the job after the temporary file.
  Submission submit(const Destination& destination, const std::vector<std::uint8_t>& bytes, const char* title,
                    const JobOptions& options);

 private:
  int print_job(const Destination& destination, const char* path, const char* title, const JobOptions& options);

  std::string server_;
  http_t* http_ = nullptr;
};

}  // namespace quorvane::commands::printing
