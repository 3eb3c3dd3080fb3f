#include "report/report_batch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "report/environment.h"

namespace pelmorant {
namespace {

// The shared environment without its notices: those of each job are kept
// in the job's outcome rather than mixed on one stream.
class QuietEnvironment : public ReportEnvironment {
 public:
  explicit QuietEnvironment(const ReportEnvironment& inner) : inner_(inner) {}
  DateTime Now() const override { return inner_.Now(); }
  int UtcOffsetMinutes() const override { return inner_.UtcOffsetMinutes(); }
  int UtcOffsetMinutesAt(DateTime utc) const override { return inner_.UtcOffsetMinutesAt(utc); }
  std::vector<std::filesystem::path> CatalogueFolders() const override {
    return inner_.CatalogueFolders();
  }
  void Notify(const std::string&) const override {}
  std::string AskLocalizationFile(const std::string& suggestedFolder) const override {
    return inner_.AskLocalizationFile(suggestedFolder);
  }

 private:
  const ReportEnvironment& inner_;
};

}  // namespace

std::vector<ReportOutcome> RunReportBatch(const std::vector<ReportRequest>& requests,
                                          const ReportEnvironment& environment, unsigned threads,
                                          const std::function<void(const BatchProgress&)>& progress) {
  std::vector<ReportOutcome> outcomes(requests.size());
  if (requests.empty()) return outcomes;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, requests.size()));

  const QuietEnvironment quiet(environment);
  std::atomic<std::size_t> next{0};
  std::mutex progressLock;
  std::size_t done = 0;
  const auto report = [&](const ReportRequest* current, bool finished) {
    if (!progress) return;
    std::lock_guard lock(progressLock);
    if (finished) ++done;
    progress(BatchProgress{done, requests.size(), current});
  };
  // Each worker takes the next job until none is left; an outcome is
  // written by the one worker that ran its job.
  const auto work = [&] {
    for (std::size_t i = next++; i < requests.size(); i = next++) {
      report(&requests[i], false);
      outcomes[i] = RunReportJob(requests[i], quiet);
      report(nullptr, true);
    }
  };
  {
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
  }  // every worker has ended here
  return outcomes;
}

}  // namespace pelmorant
