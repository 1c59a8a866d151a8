#pragma once

#include "Skerrow/Platform/OpenGLProbe.h"
#include "SkerrowKit/Config/RendererChoice.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skerrow {

/// The OpenGL probe kept off the start's path. With an answer remembered for this driver the start chooses from
/// it at once, and a held probe checks it again once the island is ready, so that a new driver changes the
/// choice at the next start; with none (the first start, a new device or driver) the start waits for the probe,
/// and its answer is remembered once the island is ready.
class RendererCheck : public QObject {
    Q_OBJECT

public:
    /// Before the application and any thread: reads the remembered answer and forks the probe's `child`, held when
    /// there is an answer.
    RendererCheck(std::string memoryPath, std::string driver, const std::function<void(int fd)>& child);

    /// The file under the cache folder.
    static std::string memoryPath(const std::string& cacheFolder);

    /// What the choice is made from: the remembered answer, else the probe's, waited for within its limit.
    RendererChoice::ProbeAnswer answer();
    /// Once the island is ready: remembers the answer the start waited for, or lets the held probe check the
    /// remembered one. Nothing when the choice did not need the probe.
    void recheck();

signals:
    /// The check is over and its answer written where the next start reads it.
    void remembered();

private:
    void takeAnswer();
    void remember(const RendererChoice::ProbeAnswer& answer);

    std::string m_path;
    std::string m_driver;
    std::optional<RendererChoice::ProbeAnswer> m_remembered;
    /// The answer this start chose from, when it came from the probe: remembered at `recheck`.
    std::optional<RendererChoice::ProbeAnswer> m_waited;
    std::optional<OpenGLProbe> m_probe;
    std::unique_ptr<QSocketNotifier> m_readable;
    QTimer m_limit;
};

}  // namespace skerrow
