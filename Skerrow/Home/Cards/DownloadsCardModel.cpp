/*
 * Turns the download service's current snapshot into text, numbers and flags for QML. The getters
 * read the snapshot afresh on each call and keep no copy, so emitting changed is enough to refresh
 * the card. A new snapshot emits changed and then re-arms one timer, which emits it again once the
 * ready file no longer counts as just arrived. An open state set before the card appears is held
 * back until the service has been started.
 */
#include "Skerrow/Home/Cards/DownloadsCardModel.h"

#include "Skerrow/Features/Downloads/DownloadsService.h"
#include "SkerrowKit/Features/Downloads/DownloadFormat.h"
#include "SkerrowKit/Support/DisplayLine.h"
#include "SkerrowKit/Support/Localization.h"

#include <QMimeDatabase>
#include <QUrl>

namespace skerrow {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

/// Outside names drawn on one line: controls and direction marks cannot break or reorder it.
QString shown(const std::string& name) { return text(DisplayLine::clean(name)); }

}  // namespace

DownloadsCardModel::DownloadsCardModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
    connect(&m_context.service, &DownloadsService::snapshotChanged, this, &DownloadsCardModel::snapshotChanged);
}

DownloadsCardModel::~DownloadsCardModel()
{
    // The pending callback uses this model, so the timer is cancelled before the members go.
    if (m_arrival) m_arrival();
}

void DownloadsCardModel::setOpen(bool open)
{
    m_open = open;
    // Before the first appearance only the flag is kept; appeared() hands it over after start().
    if (m_appeared) m_context.service.setOpen(open);
}

void DownloadsCardModel::appeared()
{
    m_appeared = true;
    m_context.service.start();
    m_context.service.setOpen(m_open);
}

void DownloadsCardModel::reveal()
{
    const auto& ready = m_context.service.snapshot().ready;
    // The ready file can be gone by the time of the click, and calling an empty std::function
    // would throw.
    if (ready && m_context.reveal) m_context.reveal(ready->path);
}

bool DownloadsCardModel::hasActive() const { return !m_context.service.snapshot().active.empty(); }

QString DownloadsCardModel::activeName() const
{
    const auto& active = m_context.service.snapshot().active;
    return active.empty() ? QString() : shown(active.front().name);
}

double DownloadsCardModel::fraction() const
{
    const auto& active = m_context.service.snapshot().active;
    if (active.empty()) return -1;
    // -1 stands both for no download and for an unknown size; hasActive() tells the two apart.
    return active.front().fraction().value_or(-1);
}

QString DownloadsCardModel::progressLine() const
{
    const auto& active = m_context.service.snapshot().active;
    if (active.empty()) return {};
    std::string line = DownloadFormat::progress(active.front(), m_context.locale);
    // The front download has the line to itself and the rest are only counted: three active ones
    // append " · +2".
    if (active.size() > 1) line += " · +" + std::to_string(active.size() - 1);
    return text(line);
}

QString DownloadsCardModel::progressValue() const
{
    const auto& active = m_context.service.snapshot().active;
    if (active.empty()) return {};
    if (const auto percent = active.front().percent()) return text(std::to_string(*percent) + "%");
    return text(L("Em andamento"));
}

bool DownloadsCardModel::hasReady() const { return m_context.service.snapshot().ready.has_value(); }

QString DownloadsCardModel::readyName() const
{
    const auto& ready = m_context.service.snapshot().ready;
    return ready ? shown(ready->name()) : QString();
}

QString DownloadsCardModel::readyUri() const
{
    const auto& ready = m_context.service.snapshot().ready;
    return ready ? QUrl::fromLocalFile(text(ready->path)).toString(QUrl::FullyEncoded) : QString();
}

bool DownloadsCardModel::justArrived() const
{
    const auto& ready = m_context.service.snapshot().ready;
    return ready && ready->justArrived(m_context.now());
}

QString DownloadsCardModel::readySubline() const
{
    const auto& ready = m_context.service.snapshot().ready;
    if (!ready) return {};
    if (justArrived()) return text(L("chegou agora"));
    return text(DownloadFormat::size(ready->bytes, m_context.locale));
}

QString DownloadsCardModel::readyIcon() const
{
    const auto& ready = m_context.service.snapshot().ready;
    if (!ready) return {};
    // By the name only: the file's content is not read on the main thread.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(text(ready->path), QMimeDatabase::MatchExtension);
    // The comma is what FileIconProvider splits on; it tries the names in this order, so the
    // generic one is the fallback.
    return type.iconName() + QLatin1Char(',') + type.genericIconName();
}

bool DownloadsCardModel::showsEmpty() const { return m_context.service.snapshot().isEmpty(); }

QString DownloadsCardModel::title() const { return text(L("Downloads")); }

QString DownloadsCardModel::emptyText() const { return text(L("Nenhum download por aqui")); }

QString DownloadsCardModel::revealHelp() const { return text(L("Mostrar na pasta")); }

QString DownloadsCardModel::dragHint() const { return text(L("Arraste para levar o arquivo")); }

void DownloadsCardModel::snapshotChanged()
{
    emit changed();
    armArrival();
}

void DownloadsCardModel::armArrival()
{
    // Dropping the earlier timer first keeps at most one pending, timed for the file that is ready
    // now.
    if (m_arrival) m_arrival();
    m_arrival = {};
    const auto& ready = m_context.service.snapshot().ready;
    if (!ready || !ready->justArrived(m_context.now())) return;
    // Seconds left of the file's first minute: modified at 1000 and read at 1045 leaves 15. The 60
    // has to agree with the span justArrived() uses.
    const TimeInterval left = ready->modified + 60 - m_context.now();
    m_arrival = m_context.scheduler.schedule(left, m_alive.guard([this] {
        // This handle belongs to the timer that just fired; cleared here, armArrival() does not
        // cancel a finished one.
        m_arrival = {};
        emit changed();
        armArrival();
    }));
}

}  // namespace skerrow
