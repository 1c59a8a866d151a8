#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace skerrow::test {

/// A real child process fed through a stdin pipe, its stdout collected, for tests of the hook helper.
class ChildProcess {
public:
    struct Options {
        /// Variables set (or, with no value, removed) on top of this process's environment.
        std::map<std::string, std::optional<std::string>> environment;
        /// Runs the child in a new session whose controlling terminal is a fresh pseudo-terminal.
        bool withTerminal = false;
        /// Leaves the child's stdin open after the input, as an agent that never closes it would.
        bool keepInputOpen = false;
        /// Collects the child's standard error too (else it goes to the test's own).
        bool captureErrorOutput = false;
        /// The largest file the child may write, in bytes; a longer write fails with EFBIG.
        std::optional<std::uint64_t> fileSizeLimit;
    };

    ChildProcess(std::vector<std::string> arguments, std::string input, Options options);
    ChildProcess(std::vector<std::string> arguments, std::string input)
        : ChildProcess(std::move(arguments), std::move(input), Options{})
    {
    }
    /// Kills a child that still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    /// The device path of the child's controlling terminal, with `withTerminal`.
    const std::string& terminal() const { return m_terminal; }

    /// Whether the child still runs (it is not reaped).
    bool running();
    /// Waits for the child to end; false when it still runs after `wait`.
    bool finish(std::chrono::milliseconds wait = std::chrono::milliseconds(10000));
    void kill();

    /// After `finish`.
    int exitCode() const { return m_exitCode; }
    const std::string& output() const { return m_output; }
    /// With `captureErrorOutput`.
    const std::string& errorOutput() const { return m_errorOutput; }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_stdin = -1;
    int m_stderr = -1;
    int m_terminalFD = -1;
    std::string m_terminal;
    std::thread m_writer;
    std::string m_output;
    std::string m_errorOutput;
    int m_exitCode = -1;
    bool m_reaped = false;
    void collect();
};

}  // namespace skerrow::test
