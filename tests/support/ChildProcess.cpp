/*
 * Forks and executes a program with its input and output on pipes; a thread writes the input while
 * the caller drains the output. The argument and environment arrays are built before the fork, as
 * the child may not allocate. `finish` polls `running`, which reaps the child and sets the exit
 * code, and collects between polls so that a talkative child does not stall on a full pipe. Once
 * `m_reaped` is set, the pid is no longer signalled or waited for.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace skerrow::test {

ChildProcess::ChildProcess(std::vector<std::string> arguments, std::string input, Options options)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        // Only the first equals sign splits, so "A=b=c" gives the name "A" and the value "b=c".
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : options.environment) {
        if (value) variables[name] = *value;
        else variables.erase(name);
    }
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : variables) environmentTexts.push_back(name + "=" + value);
    // These arrays point into `arguments` and `environmentTexts`, so neither may change before the
    // exec. `execve` needs the null at the end of both.
    std::vector<char*> argv, envp;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto& text : environmentTexts) envp.push_back(text.data());
    envp.push_back(nullptr);

    // Every pipe end closes on exec; the copies `dup2` makes do not carry that flag. If the child
    // kept its own copy of `in[1]`, it would never see the end of its input.
    int in[2], out[2], err[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (options.captureErrorOutput && ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    int terminalSlave = -1;
    if (options.withTerminal) {
        char name[64];
        if (::openpty(&m_terminalFD, &terminalSlave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        m_terminal = name;
        ::fcntl(m_terminalFD, F_SETFD, FD_CLOEXEC);
        ::fcntl(terminalSlave, F_SETFD, FD_CLOEXEC);
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // Only async-signal-safe calls until exec.
        if (terminalSlave >= 0) {
            ::setsid();
            ::ioctl(terminalSlave, TIOCSCTTY, 0);
        }
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        if (err[1] >= 0) ::dup2(err[1], STDERR_FILENO);
        if (options.fileSizeLimit) {
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the child
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (err[1] >= 0) ::close(err[1]);
    m_stderr = err[0];
    if (terminalSlave >= 0) ::close(terminalSlave);
    m_stdout = out[0];
    if (options.keepInputOpen) m_stdin = in[1];
    // A pipe holds only so much: writing a long input here directly could block the constructor
    // while the child waits for its output to be read. The thread closes the descriptor when done,
    // which gives the child its end of input, unless `m_stdin` keeps it.
    m_writer = std::thread([fd = in[1], close = !options.keepInputOpen, input = std::move(input)] {
        std::size_t done = 0;
        while (done < input.size()) {
            const ssize_t wrote = ::write(fd, input.data() + done, input.size() - done);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        if (close) ::close(fd);
    });
}

ChildProcess::~ChildProcess()
{
    if (!m_reaped && m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    // Joined after the kill, because a write to a full pipe can wait as long as the child holds
    // the reading end, and before `m_stdin` is closed, because the thread may still be using that
    // descriptor.
    if (m_writer.joinable()) m_writer.join();
    if (m_stdin >= 0) ::close(m_stdin);
    if (m_stdout >= 0) ::close(m_stdout);
    if (m_stderr >= 0) ::close(m_stderr);
    if (m_terminalFD >= 0) ::close(m_terminalFD);
}

bool ChildProcess::running()
{
    if (m_reaped) return false;
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done != m_pid) return true;
    m_reaped = true;
    // A child ended by a signal gets 128 plus its number, as shells report it: SIGKILL, 9, gives
    // 137.
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

bool ChildProcess::finish(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        collect();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (m_writer.joinable()) m_writer.join();
    // Takes what the child wrote between the last poll and its end.
    collect();
    return true;
}

void ChildProcess::kill()
{
    if (!m_reaped) ::kill(m_pid, SIGKILL);
}

void ChildProcess::collect()
{
    const auto drain = [](int fd, std::string& into) {
        char buffer[4096];
        for (;;) {
            pollfd watched{fd, POLLIN, 0};
            // A zero timeout returns at once when nothing waits, so draining never blocks on a
            // silent child. At the end of the stream `poll` reports the hang-up and `read` gives
            // 0, which ends the loop.
            if (::poll(&watched, 1, 0) <= 0) return;
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) return;
            into.append(buffer, static_cast<std::size_t>(got));
        }
    };
    drain(m_stdout, m_output);
    if (m_stderr >= 0) drain(m_stderr, m_errorOutput);
}

}  // namespace skerrow::test
