// LogCapture: collects the console lines (NSLog) written by any thread while it lives.
// Lines still go to stderr while a capture is active; captures may nest, and each one sees
// every line written during its own life. Thread-safe: lines may arrive, and be read, from
// any thread.
#pragma once

#include <string>
#include <vector>

class LogCapture {
  public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    // The text part of each line (after "] "), in the order written.
    std::vector<std::string> texts() const;
    // Each whole line, without its final line break, in the order written.
    std::vector<std::string> lines() const;

  private:
    friend struct LogCaptureAccess;

    struct Line {
        std::string whole;
        std::size_t textStart;
    };
    std::vector<Line> lines_;  // guarded by the log's lock
};
