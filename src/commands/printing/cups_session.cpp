/*
 * Lists destinations and submits jobs over one scheduler connection, opened in the constructor and
 * closed in the destructor. The connection is null after a failed connect, so the listing and the
 * submission test it before use. A job travels from memory to a temporary file, then through
 * print_job(), and through cupsPrintFile2() if the scheduler does not know the queue. Success is
 * judged by the job id alone, where 0 means failure. The cause comes from the CUPS library's
 * last-error state, which must be read before another request replaces it.
 */
#include "commands/printing/cups_session.hpp"

#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "commands/printing/texts.hpp"
#include "shell/files/posix_file.hpp"

namespace quorvane::commands::printing {
namespace {

namespace files = shell::files;

// Called when a wait has run out: abandons the request.
int give_up(http_t*, void*) { return 0; }

Destination destination_of(const cups_dest_t& dest) {
  const char* info = cupsGetOption("printer-info", dest.num_options, dest.options);
  Destination d;
  d.cups_name = dest.name;
  // A queue without a description is shown under its queue name. cups_name itself stays untrimmed,
  // because jobs are addressed with it.
  d.name = trimmed(info ? info : dest.name);
  d.state = printer_state(cupsGetOption("printer-state", dest.num_options, dest.options),
                          cupsGetOption("printer-state-reasons", dest.num_options, dest.options));
  d.is_default = dest.is_default != 0;
  const char* type = cupsGetOption("printer-type", dest.num_options, dest.options);
  // "printer-type" is a bit mask written as a decimal number; only the class bit matters here, and
  // print_job() picks the resource path by it.
  d.is_class = type && (std::strtol(type, nullptr, 10) & CUPS_PRINTER_CLASS);
  return d;
}

// A temporary file holding the bytes, removed when the job is handed over.
class JobFile {
 public:
  explicit JobFile(const std::vector<std::uint8_t>& bytes) {
    files::Fd fd(cupsTempFd(path_, sizeof path_));
    if (!fd.valid()) {
      // errno is saved at once, before another call can change it.
      error_ = errno;
      // An empty path tells the destructor that there is no file to remove.
      path_[0] = '\0';
      return;
    }
    error_ = files::write_all(fd.get(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // A delayed write error may show up only on closing, so that result counts too, but it never
    // hides an earlier write error.
    if (!error_) error_ = fd.close();
  }
  ~JobFile() {
    if (path_[0]) ::unlink(path_);
  }
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;

  int error() const { return error_; }
  const char* path() const { return path_; }

 private:
  char path_[PATH_MAX] = {};
  int error_ = 0;
};

// The job options as the library takes them.
class CupsOptions {
 public:
  explicit CupsOptions(const JobOptions& options) {
    // cupsAddOption may move the array and returns the new count, so both are fed back into the
    // next call. A repeated name replaces the earlier value instead of adding an entry.
    for (const auto& [name, value] : options) count_ = cupsAddOption(name.c_str(), value.c_str(), count_, &options_);
  }
  ~CupsOptions() { cupsFreeOptions(count_, options_); }
  // A copy would free the same option array twice.
  CupsOptions(const CupsOptions&) = delete;
  CupsOptions& operator=(const CupsOptions&) = delete;

  int count() const { return count_; }
  cups_option_t* get() const { return options_; }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

}  // namespace

CupsSession::CupsSession(std::chrono::milliseconds connect_timeout, std::chrono::milliseconds reply_timeout)
    : server_(cupsServer()) {
  http_ = httpConnect2(server_.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                       static_cast<int>(connect_timeout.count()), nullptr);
  // The library takes seconds, so 1500 ms becomes 1.5. When a wait runs out, give_up's 0 makes it
  // stop instead of waiting again.
  if (http_) httpSetTimeout(http_, std::chrono::duration<double>(reply_timeout).count(), give_up, nullptr);
}

CupsSession::~CupsSession() {
  if (http_) httpClose(http_);
}

std::vector<Destination> CupsSession::destinations() {
  std::vector<Destination> out;
  if (!http_) return out;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http_, &dests);
  // A negative count would turn into a huge size in reserve(), so it is taken as 0; the loop then
  // does not run either.
  out.reserve(count > 0 ? count : 0);
  // The strings are copied here, so the result stays valid after cupsFreeDests below.
  for (int i = 0; i < count; ++i) out.push_back(destination_of(dests[i]));
  cupsFreeDests(count, dests);
  return out;
}

// One Print-Job request on the session's own connection, so that every wait
// keeps its bound; the job exists only once the whole file has arrived.
int CupsSession::print_job(const Destination& destination, const char* path, const char* title,
                           const JobOptions& options) {
  const std::string resource = (destination.is_class ? "/classes/" : "/printers/") + destination.cups_name;
  char uri[HTTP_MAX_URI];
  // This URI only names the queue inside the request; the data itself travels over http_,
  // whichever server that is connected to.
  httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), resource.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title);
  // Leaves the scheduler to detect the type from the file's content, so images and raw bytes can
  // share this path.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_AUTO);
  const CupsOptions cups_options(options);
  // Each call adds only the options that belong to its group. Operation attributes must come
  // before job attributes in an IPP request, so the order of the two calls matters.
  cupsEncodeOptions2(request, cups_options.count(), cups_options.get(), IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, cups_options.count(), cups_options.get(), IPP_TAG_JOB);

  ipp_t* response = cupsDoFileRequest(http_, request, resource.c_str(), path);  // frees the request
  int job_id = 0;
  // Statuses up to this one are successes, including those where the scheduler ignored or replaced
  // some options. Without a response or a "job-id" the result stays 0.
  if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
    job_id = ippGetInteger(ippFindAttribute(response, "job-id", IPP_TAG_INTEGER), 0);
  }
  ippDelete(response);
  return job_id;
}

Submission CupsSession::submit(const Destination& destination, const std::vector<std::uint8_t>& bytes,
                               const char* title, const JobOptions& options) {
  Submission result;
  if (!http_) {
    result.failure = texts::kCupsPrintFileFailed;
    result.detail = "no connection to " + server_;
    return result;
  }
  // Has to live until both attempts below are over: they open the file by its path, and the
  // destructor removes it.
  JobFile file(bytes);
  if (file.error()) {
    result.failure = texts::kTempFileFailed;
    result.detail = files::os_cause(file.error());
    return result;
  }
  // Borrows the buffer inside `file`, which outlives each use of the title.
  if (!title) title = file.path();
  result.job_id = print_job(destination, file.path(), title, options);
  // A destination the scheduler has no queue for yet (a printer found on the
  // network): the library sets one up for the job.
  if (!result.ok() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
    const CupsOptions cups_options(options);
    result.job_id = cupsPrintFile2(http_, destination.cups_name.c_str(), file.path(), title, cups_options.count(),
                                   cups_options.get());
  }
  if (!result.ok()) {
    result.failure = texts::kCupsPrintFileFailed;
    // Describes the latest attempt, which is the fallback if that one ran.
    result.detail = cupsLastErrorString();
  }
  return result;
}

}  // namespace quorvane::commands::printing
