/*
 * Carries a signal out of its handler through a pipe whose read end the event loop watches, and
 * emits it there as a Qt signal, where ordinary code may run.
 */
#include "Skerrow/Platform/QuitSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace skerrow {
namespace {

// Global because a signal handler gets no object; -1 means not yet made, and a later instance
// reuses the pair.
int pipeEnds[2] = {-1, -1};

/// Interrupt, terminate, and the hang-up of a closed terminal or session: each ends the app cleanly.
constexpr int quitSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // Non-blocking: a full pipe drops the byte rather than hang the handler.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // Without a pipe no handler is installed, so the signals keep their earlier action.
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(pipeEnds[0], &byte, 1) == 1) emit received(byte);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : quitSignals) ::sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    for (const int number : quitSignals) ::signal(number, SIG_DFL);
}

}  // namespace skerrow
