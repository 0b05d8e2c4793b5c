/*
 * Starts a program with pipes on its standard input and output, then feeds, reads, kills and reaps
 * it. The constructor keeps the parent's ends of both pipes, and wait() stores the exit status
 * that kill() and the destructor look at to tell whether the process still has to be reaped.
 * runToEnd() closes the input, reads the output to its end, and waits last.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int in[2];
    int out[2];
    // Close-on-exec keeps these ends out of other children; one that inherited in[1] would hold
    // this child's input open. The dup2 copies in the child do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // With the parent's copy of out[1] closed, reading reaches the end of the output once the
    // child side is closed.
    input_ = in[1];
    output_ = ::fdopen(out[0], "r");
    if (spawned != 0) throw std::runtime_error("posix_spawn");
}

ChildProcess::~ChildProcess() {
    if (!status_) kill();
    closeInput();
    if (output_ != nullptr) std::fclose(output_);
}

void ChildProcess::closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
}

std::optional<std::string> ChildProcess::readLine() {
    std::string line;
    for (int c; (c = std::fgetc(output_)) != EOF;) {
        if (c == '\n') return line;
        line += static_cast<char>(c);
    }
    // A last line without a newline still counts: "a\nb" gives "a", then "b", then none.
    if (line.empty()) return std::nullopt;
    return line;
}

std::string ChildProcess::readAll() {
    std::string all;
    for (int c; (c = std::fgetc(output_)) != EOF;) all += static_cast<char>(c);
    return all;
}

void ChildProcess::kill() {
    // A reaped process id may be reused, so no signal is sent once the status is known.
    if (status_) return;
    ::kill(pid_, SIGKILL);
    wait();
}

int ChildProcess::wait() {
    if (status_) return *status_;
    int raw = 0;
    pid_t reaped;
    do reaped = ::waitpid(pid_, &raw, 0);
    while (reaped < 0 && errno == EINTR);
    // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
    if (reaped < 0)
        status_ = -1;
    else
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return *status_;
}

std::pair<int, std::string> runToEnd(const std::string& program,
                                     const std::vector<std::string>& arguments) {
    ChildProcess child(program, arguments);
    child.closeInput();
    // Reading comes before waiting, since a child that fills the pipe blocks until someone reads
    // and would not exit.
    std::string output = child.readAll();
    return {child.wait(), output};
}
