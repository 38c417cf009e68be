#pragma once

#include <string>

#include <sys/types.h>

namespace showroom::test {

// A private Xvfb for pixel tests. Xvfb picks a free display and reports it on a pipe once it
// accepts connections (-displayfd), so nothing waits on a clock.
class XvfbServer {
public:
    // resetWhenIdle: run as xvfb-run does, resetting whenever the last client leaves.
    explicit XvfbServer(bool resetWhenIdle = false);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool IsRunning() const { return pid_ > 0 && !display_.empty(); }
    const std::string& GetDisplay() const { return display_; }  // ":NN"
    const std::string& GetError() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace showroom::test
