/*
 * Decides which OpenGL answer a start uses, and keeps the stored one current. The constructor
 * reads the file and starts the probe, held if an answer was found; `answer` returns the stored
 * value or waits for the child. `recheck` comes after `answer`: it either stores what was waited
 * for or releases the held child, whose reply reaches `takeAnswer` through a notifier or a timer.
 */
#include "Skerrow/Platform/RendererCheck.h"

#include "SkerrowKit/Support/AtomicFile.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <chrono>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(rendererLog, "com.vardel.brimlet.start")
}  // namespace

RendererCheck::RendererCheck(std::string memoryPath, std::string driver, const std::function<void(int fd)>& child)
    : m_path(std::move(memoryPath)), m_driver(std::move(driver))
{
    if (const FileRead read = readWholeFile(m_path); read.readable)
        m_remembered = RendererChoice::rememberedFor(read.bytes, m_driver);
    m_probe.emplace(child, m_remembered ? OpenGLProbe::Start::held : OpenGLProbe::Start::now);
    m_limit.setSingleShot(true);
    m_limit.setInterval(RendererChoice::probeLimitMs);
    connect(&m_limit, &QTimer::timeout, this, &RendererCheck::takeAnswer);
}

std::string RendererCheck::memoryPath(const std::string& cacheFolder) { return cacheFolder + "/opengl-probe.json"; }

RendererChoice::ProbeAnswer RendererCheck::answer()
{
    if (m_remembered) return *m_remembered;
    // The probe is used up by the first wait, so a second call gets the kept answer.
    if (!m_waited) {
        m_waited = m_probe->answer(std::chrono::milliseconds(RendererChoice::probeLimitMs));
        m_probe.reset();
    }
    return *m_waited;
}

void RendererCheck::recheck()
{
    if (m_waited) {
        remember(*std::exchange(m_waited, std::nullopt));
        return;
    }
    // Leaves when no answer was needed, when the check is already done, or when one is running.
    if (!m_remembered || !m_probe || m_readable) return;
    m_probe->release();
    if (m_probe->answerDescriptor() < 0) return;
    m_readable = std::make_unique<QSocketNotifier>(m_probe->answerDescriptor(), QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &RendererCheck::takeAnswer);
    // The limit counts from the release, not from the fork, as a held child has done no work yet.
    m_limit.start();
    // The check made before the application outlives it: what it waits with goes while the event loop is there.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        m_readable.reset();
        m_limit.stop();
        m_probe.reset();
    });
}

/// The child has said its answer (it writes it whole, then ends) or ran out of time.
void RendererCheck::takeAnswer()
{
    // The notifier and the timer both lead here; whichever comes second finds the probe gone.
    if (!m_probe) return;
    m_readable.reset();
    m_limit.stop();
    const RendererChoice::ProbeAnswer checked = m_probe->answer(
        std::chrono::milliseconds(RendererChoice::probeLimitMs));
    m_probe.reset();
    qCDebug(rendererLog, "renderer probe checked after the start: %s",
            checked.glRenderer ? checked.glRenderer->c_str()
            : checked.timedOut ? "no answer"
                               : "no context");
    // An unchanged answer is not written again.
    if (checked != m_remembered) remember(checked);
    else emit remembered();
}

void RendererCheck::remember(const RendererChoice::ProbeAnswer& answer)
{
    // For "/c/app/opengl-probe.json" this gives "/c/app".
    const std::string folder = m_path.substr(0, m_path.rfind('/'));
    FileError error = createFolder(folder, 0700);
    if (!error) error = writeFileAtomically(m_path, RendererChoice::rememberedText({m_driver, answer}), 0600);
    if (error) qCWarning(rendererLog, "Brimlet: não deu para guardar o teste do OpenGL: %s", error.message.c_str());
    // Emitted after a failed write as well: it tells that the check is over.
    emit remembered();
}

}  // namespace skerrow
