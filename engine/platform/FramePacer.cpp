/*
 * Keeps a running deadline that moves on by one interval per frame, so a late frame shortens the
 * next wait; at 60 fps a backlog above about 33 ms is dropped.
 */
#include "engine/platform/FramePacer.h"

#include "engine/core/Application.h"

namespace showroom {

double FramePacer::Interval() {
  int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : DEFAULT_FRAME_RATE;
  return 1.0 / rate;
}

double FramePacer::WaitAfterFrame(double now) {
  const double interval = Interval();
  if (!started_) Restart(now);
  next_ += interval;
  if (now - next_ > interval * MAX_BACKLOG_FRAMES) next_ = now;  // fell behind: don't sprint
  return next_ > now ? next_ - now : 0.0;
}

}  // namespace showroom
