// ChildProcess: a program run with pipes to its standard input and output. It inherits the
// environment, and so the device directory.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills the process if it still runs, and reaps it.
    ~ChildProcess();

    // Ends its standard input.
    void closeInput();
    // The next line of its output, without the newline; none at the end of it.
    std::optional<std::string> readLine();
    std::string readAll();
    void kill();
    // Its exit status, or 128 plus the signal that ended it.
    int wait();

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    std::FILE* output_ = nullptr;
    std::optional<int> status_;
};

// Runs a program to its end, with no input: its exit status and its output.
std::pair<int, std::string> runToEnd(const std::string& program,
                                     const std::vector<std::string>& arguments);
