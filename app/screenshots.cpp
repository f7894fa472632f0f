// Reading frames back and saving them as PNG.
#include "app/screenshots.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/render/renderer.h"

namespace zorvane {

// Requests are sorted once, then a single index walks them as frames are drawn, so each is tried
// once, on the first frame at or past its time.
ScreenshotTaker::ScreenshotTaker(std::vector<ScreenshotRequest> requests, std::vector<KeptFile> kept)
    : requests_(std::move(requests)), kept_(std::move(kept)) {
  // FrameDrawn looks only at the request at next_, so out of order a late one would hold back
  // earlier ones.
  std::stable_sort(requests_.begin(), requests_.end(),
                   [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.seconds < b.seconds; });
}

void ScreenshotTaker::FrameDrawn(Nanos now, Renderer& renderer) {
  if (!Pending() || SecondsToNanos(requests_[next_].seconds) > now) return;
  const Image frame = renderer.ReadFrame();
  // The index moves on after a failure too, so a failed shot is not retried and Taken() counts it.
  // With shots at 1.00 and 1.01 s, a frame at 1.02 s serves both.
  for (; Pending() && SecondsToNanos(requests_[next_].seconds) <= now; ++next_) {
    const ScreenshotRequest& r = requests_[next_];
    if (frame.width <= 0 || frame.height <= 0) {
      LogError("--screenshot ", Quoted(r.path), ": the frame could not be read back");
      failed_ = true;
    } else if (!WritePng(frame, r.path, kept_)) {
      failed_ = true;  // WritePng says why
    } else {
      LogInfo("screenshot at ", NanosToSeconds(now), " s: ", Quoted(r.path));
    }
  }
}

// Scans the whole list, so the requests may come in any order.
double LastScreenshotTime(const std::vector<ScreenshotRequest>& requests) {
  double last = 0;
  for (const ScreenshotRequest& r : requests) last = std::max(last, r.seconds);
  return last;
}

}  // namespace zorvane
