#include "tests/support/QtTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QQuickWindow>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace skerrow::test {
namespace {

QMutex warningsLock;
QStringList warnings;

void recordMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        return;
    }
    QMutexLocker lock(&warningsLock);
    warnings << message;
}

/// Fails the test that leaves an unexpected Qt warning behind.
class WarningsListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { takeWarnings(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        const QStringList left = takeWarnings();
        if (!left.isEmpty()) ADD_FAILURE() << "unexpected Qt warnings:\n" << left.join('\n').toStdString();
    }
};

}  // namespace

QStringList takeWarnings()
{
    QMutexLocker lock(&warningsLock);
    QStringList out;
    out.swap(warnings);
    return out;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool nextFrame(QQuickWindow& window)
{
    // A window not on screen draws nothing: what it holds is laid out once it shows.
    if (!window.isExposed()) {
        QCoreApplication::processEvents();
        return true;
    }
    bool drawn = false;
    const QMetaObject::Connection connection = QObject::connect(&window, &QQuickWindow::frameSwapped,
                                                                [&drawn] { drawn = true; });
    window.update();
    const bool done = waitUntil([&drawn] { return drawn; });
    QObject::disconnect(connection);
    return done;
}

}  // namespace skerrow::test

// Qt keeps caches alive at exit, so the leak check is off for Qt tests, also when one is run by hand.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv)
{
    // Tests draw offscreen whatever the caller's display, also when ctest lists them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    qInstallMessageHandler(skerrow::test::recordMessage);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // Our listener goes before the printer, so the printed result of a test includes its warnings.
    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new skerrow::test::WarningsListener);
    if (printer) listeners.Append(printer);
    return RUN_ALL_TESTS();
}
