#pragma once

namespace showroom {

// Spaces frames to Application::targetFrameRate (60 when it is -1 or not positive): Filament
// does not throttle, so the window host waits out the rest of each frame. Works on seconds from
// any steady clock, which keeps it testable without one.
class FramePacer {
 public:
  static constexpr int DEFAULT_FRAME_RATE = 60;
  // A frame further behind than this many intervals drops the backlog instead of rushing.
  static constexpr double MAX_BACKLOG_FRAMES = 2.0;

  // Interval of the current target rate, seconds.
  static double Interval();

  // Called when a frame is done at time `now`; returns how long to wait before the next one.
  double WaitAfterFrame(double now);
  // Resets the schedule (after a pause or a stall).
  void Restart(double now) { next_ = now; started_ = true; }

 private:
  double next_ = 0.0;
  bool started_ = false;
};

}  // namespace showroom
