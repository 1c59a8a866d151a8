/*
 * Puts the tray service's state into lists and strings for QML, and turns the views' clicks into
 * calls on the service. Entries are not copied here: the getters build their answer from the
 * service at each read, and its signals, passed on by the constructor, tell the views when to read
 * again. An action works on the tray's present files at once; with none, it opens a chooser and
 * goes on in the callback. The model's own state is the refresh timer, which runs while the tab is
 * shown, and the list of recent screenshots.
 */
#include "Skerrow/Features/Tray/TrayPageModel.h"

#include "Skerrow/Features/Tray/FileContentsMimeData.h"
#include "Skerrow/Features/Tray/ThumbnailProvider.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Home/TrayBadge.h"
#include "SkerrowKit/Features/Tray/TrayConvert.h"
#include "SkerrowKit/Support/Localization.h"

#include <QDrag>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace skerrow {
namespace {
// What the tab shows, for the end-to-end tests; names of files are not logged.
Q_LOGGING_CATEGORY(trayPageLog, "com.vardel.brimlet.tray", QtInfoMsg)

constexpr double refreshInterval = 2;
// The strip's frames, in points, in its compact and full sizes.
constexpr int compactPrintHeight = 28;
constexpr int fullPrintHeight = 40;

QString toneName(TrayBadge::Tone tone)
{
    switch (tone) {
    case TrayBadge::Tone::red: return QStringLiteral("red");
    case TrayBadge::Tone::blue: return QStringLiteral("blue");
    case TrayBadge::Tone::gray: break;
    }
    return QStringLiteral("gray");
}

QString kindName(TrayNotice::Kind kind)
{
    switch (kind) {
    case TrayNotice::Kind::working: return QStringLiteral("working");
    case TrayNotice::Kind::success: return QStringLiteral("success");
    case TrayNotice::Kind::failure: break;
    }
    return QStringLiteral("failure");
}

/// The desktop's icons for the entry: a folder's or a link's, as the file system told the look-up; a file's by
/// its name (its contents are not read every 2 seconds). The type's own, then its family's; without a file,
/// those of plain data.
QString iconFor(const TrayEntry& entry)
{
    // Built at the first call and shared by later ones, as this runs for each entry whenever the
    // list is read.
    static const QMimeDatabase database;
    QMimeType type;
    if (!entry.url) {
        type = database.mimeTypeForName(QStringLiteral("application/octet-stream"));
    } else {
        switch (entry.kind) {
        case FileKind::folder: type = database.mimeTypeForName(QStringLiteral("inode/directory")); break;
        case FileKind::link: type = database.mimeTypeForName(QStringLiteral("inode/symlink")); break;
        case FileKind::file: type = database.mimeTypeForFile(qtext(*entry.url), QMimeDatabase::MatchExtension); break;
        }
    }
    // For "photo.png" this gives "image-png,image-x-generic", so a theme without the first icon
    // can still show the second.
    return type.iconName() + QLatin1Char(',') + type.genericIconName();
}

/// The help bubble: where the file is, and for a link where it points.
QString helpFor(const TrayEntry& entry)
{
    if (!entry.url) return qtext(L("Arquivo não encontrado"));
    if (entry.kind != FileKind::link) return qtext(*entry.url);
    return qtext(L("%@\nLink para %@", *entry.url, entry.linkTarget));
}

}  // namespace

// The service and the scheduler are held by reference, so both must outlive the model's use of
// them.
TrayPageModel::TrayPageModel(Context context, QObject* parent)
    : QObject(parent),
      m_service(context.service),
      m_scheduler(context.scheduler),
      m_choose(std::move(context.choose)),
      m_drop(std::move(context.drop)),
      m_reveal(std::move(context.reveal)),
      m_open(std::move(context.open)),
      m_cutoutAvailable(std::move(context.cutoutAvailable))
{
    // Both signals are needed: the groups, notes and formats depend on the entries too, but their
    // properties notify through stateChanged.
    connect(&m_service, &TrayService::entriesChanged, this, [this] {
        emit entriesChanged();
        emit stateChanged();
    });
    connect(&m_service, &TrayService::noticeChanged, this, &TrayPageModel::noticeChanged);
    connect(&m_service, &TrayService::busyChanged, this, &TrayPageModel::stateChanged);
    connect(&m_service, &TrayService::progressChanged, this, &TrayPageModel::progressChanged);
}

void TrayPageModel::setShown(bool shown)
{
    // A repeated `true` must stop here, or it would look the files up again and restart the wait.
    if (shown == m_shown) return;
    m_shown = shown;
    // A waiting look-up is cancelled whichever way the tab changes, so hiding and showing it again
    // within 2 seconds leaves one chain of ticks, not two.
    if (m_next) m_next();
    m_next = nullptr;
    if (shown) tick();
}

// Looks up now, then books one further call; the chain goes on because that call books the next,
// and ends when the tab is found hidden.
void TrayPageModel::tick()
{
    m_service.refresh();
    m_next = m_scheduler.schedule(refreshInterval, m_liveness.guard([this] {
        // This timer has fired, so its cancel action is dropped before tick stores the next one.
        m_next = nullptr;
        if (m_shown) tick();
    }));
}

// An entry without a file keeps its place in the list, with an empty path, the icon of plain data
// and the "not found" help.
QVariantList TrayPageModel::entries() const
{
    QVariantList out;
    for (const auto& entry : m_service.entries()) {
        const std::string name = entry.displayName();
        const auto badge = TrayBadge::badge(name, entry.kind);
        out.push_back(QVariantMap{
            {QStringLiteral("id"), qtext(entry.id())},
            {QStringLiteral("name"), qtext(name)},
            {QStringLiteral("path"), entry.url ? qtext(*entry.url) : QString()},
            {QStringLiteral("missing"), entry.isMissing()},
            {QStringLiteral("badge"), qtext(badge.text)},
            {QStringLiteral("tone"), toneName(badge.tone)},
            {QStringLiteral("icon"), iconFor(entry)},
            {QStringLiteral("help"), helpFor(entry)},
        });
    }
    return out;
}

QString TrayPageModel::countText() const
{
    const std::string items = TraySettings::itemsLabel(count(), AppLocale::current());
    // The cast makes the limit match %lld whatever integer type the settings hold.
    return qtext(L("%@ · máx. %lld", items, static_cast<long long>(m_service.settings().limit)));
}

QString TrayPageModel::noticeText() const { return m_service.notice() ? qtext(m_service.notice()->text) : QString(); }

QString TrayPageModel::noticeKind() const
{
    return m_service.notice() ? kindName(m_service.notice()->kind) : QString();
}

// Asked at each use and not kept, so a change shows the next time the groups or notes are read or
// an action is clicked.
TrayCapabilities TrayPageModel::capabilities() const { return {.cutout = m_cutoutAvailable()}; }

QVariantList TrayPageModel::groups() const
{
    const auto& entries = m_service.entries();
    const auto files = presentFiles();
    // Taken once per build, so the cells of one grid agree on what is available.
    const auto able = capabilities();
    QVariantList out;
    for (const auto& group : TrayActionMenu::groups()) {
        QVariantList rows;
        for (const auto& row : TrayActionMenu::rows(group)) {
            QVariantList cells;
            for (const TrayAction action : row) {
                const auto state = TrayActionMenu::state(action, entries, busy(), able);
                cells.push_back(QVariantMap{
                    {QStringLiteral("action"), qtext(TrayActionMenu::rawValue(action))},
                    {QStringLiteral("label"), qtext(TrayActionMenu::label(action, row.size()))},
                    {QStringLiteral("title"), qtext(TrayActionMenu::title(action))},
                    {QStringLiteral("symbol"), qtext(TrayActionMenu::symbol(action))},
                    {QStringLiteral("enabled"), state.enabled},
                    {QStringLiteral("reason"), qtext(state.reason.value_or(""))},
                    // With files to convert the row offers their formats.
                    {QStringLiteral("menu"), action == TrayAction::convert && state.enabled && !files.empty()},
                });
            }
            rows.push_back(cells);
        }
        out.push_back(QVariantMap{{QStringLiteral("title"), qtext(group.title)}, {QStringLiteral("rows"), rows}});
    }
    return out;
}

// Worked out from the same entries, busy flag and capabilities as the grid, so the notes fit the
// cells the user sees disabled.
QStringList TrayPageModel::notes() const
{
    QStringList out;
    for (const auto& note : TrayActionMenu::disabledNotes(m_service.entries(), busy(), capabilities())) {
        out << qtext(note);
    }
    return out;
}

QVariantList TrayPageModel::convertOptions() const
{
    QVariantList out;
    for (const auto format : TrayConvert::options(presentFiles())) {
        // The raw value is the key the view hands back to convert; the title is for display.
        out.push_back(QVariantMap{{QStringLiteral("format"), qtext(TrayConvert::rawValue(format))},
                                  {QStringLiteral("title"), qtext(L(TrayConvert::title(format)))}});
    }
    return out;
}

std::vector<std::string> TrayPageModel::presentFiles() const
{
    return TrayActionMenu::presentFiles(m_service.entries());
}

void TrayPageModel::pickFiles()
{
    // The answer may come after the model is gone, so the callback holds its own copy of the drop
    // function and not `this`.
    m_choose(Panel::filesAndFolders, "", [drop = m_drop](std::vector<std::string> chosen) {
        if (!chosen.empty()) drop(chosen);
    });
}

void TrayPageModel::perform(const QString& name)
{
    const auto action = TrayActionMenu::fromRawValue(name.toStdString());
    // Checked again at the click, because the service may have become busy or lost its files since
    // the view drew the button. Unknown names are ignored.
    if (!action || !TrayActionMenu::state(*action, m_service.entries(), busy(), capabilities()).enabled) return;
    switch (*action) {
    case TrayAction::archive: return run(DropZone::archive);
    case TrayAction::compress: return run(DropZone::compress);
    case TrayAction::moveTo:
        m_choose(Panel::folder, L("Mover"),
                 [service = QPointer<TrayService>(&m_service)](std::vector<std::string> folder) {
                     if (service && !folder.empty()) service->moveTray(folder.front());
                 });
        return;
    case TrayAction::convert:
        // Reached only with no present file: once chosen, the files are in the tray and the row offers formats.
        return runVision([](TrayService& service, const std::vector<std::string>& files) {
            // No conversion starts here. Files with at least one format pass silently and wait in
            // the tray for the user's choice; the others get the failure notice.
            if (TrayConvert::options(files).empty()) {
                service.showNotice({L("Não há nada para converter nesse formato."), TrayNotice::Kind::failure});
            }
        });
    case TrayAction::copyText:
        return runVision([](TrayService& service, const std::vector<std::string>& files) { service.copyText(files); });
    case TrayAction::removeBackground:
        return runVision(
            [](TrayService& service, const std::vector<std::string>& files) { service.removeBackground(files); });
    }
}

// With present files the service takes them from the tray itself; without, the chosen paths are
// both added and acted on.
void TrayPageModel::run(DropZone zone)
{
    if (!presentFiles().empty()) {
        m_service.trayAction(zone);
        return;
    }
    // Compressing takes files alone, while an archive may also hold folders.
    const Panel panel = zone == DropZone::compress ? Panel::files : Panel::filesAndFolders;
    m_choose(panel, L("Escolher"),
             [zone, service = QPointer<TrayService>(&m_service)](std::vector<std::string> chosen) {
                 if (!service || chosen.empty()) return;
                 // Added first, so the tray has been given the files before the work on them
                 // begins.
                 service->add(chosen);
                 service->perform(zone, chosen);
             });
}

// `body` may run now or long after this call returns, so it gets the service and the files as
// arguments and must not capture the model or locals by reference.
void TrayPageModel::runVision(std::function<void(TrayService&, const std::vector<std::string>&)> body)
{
    if (const auto files = presentFiles(); !files.empty()) {
        body(m_service, files);
        return;
    }
    m_choose(Panel::files, L("Escolher"),
             [body = std::move(body), service = QPointer<TrayService>(&m_service)](std::vector<std::string> chosen) {
                 if (!service || chosen.empty()) return;
                 service->add(chosen);
                 body(*service, chosen);
             });
}

void TrayPageModel::convert(const QString& format)
{
    const auto chosen = TrayConvert::fromRawValue(format.toStdString());
    // A menu opened earlier can still send a format once work has begun, hence the busy check. The
    // files are those present at the click, not when the menu was built.
    if (chosen && !busy()) m_service.convert(presentFiles(), *chosen);
}

QVariantList TrayPageModel::recentPrints() const
{
    QVariantList out;
    for (const auto& path : m_prints) {
        const QString file = qtext(path);
        out.push_back(QVariantMap{
            {QStringLiteral("path"), file},
            {QStringLiteral("name"), file.section(QLatin1Char('/'), -1)},
            {QStringLiteral("compact"), ThumbnailProvider::source(file, compactPrintHeight)},
            {QStringLiteral("full"), ThumbnailProvider::source(file, fullPrintHeight)},
        });
    }
    return out;
}

void TrayPageModel::setRecentPrints(std::vector<std::string> paths)
{
    // Order counts in the comparison. Signalling an unchanged list would make the views rebuild
    // the strip and read the pictures from disk again.
    if (paths == m_prints) return;
    m_prints = std::move(paths);
    qCInfo(trayPageLog, "tray prints=%zu", m_prints.size());
    emit recentPrintsChanged();
}

// Matches the exact path given out by recentPrints. One that has left the list since the view drew
// it is ignored by openPrint and dragPrint.
bool TrayPageModel::isRecentPrint(const QString& path) const
{
    return std::find(m_prints.begin(), m_prints.end(), path.toStdString()) != m_prints.end();
}

void TrayPageModel::openPrint(const QString& path)
{
    if (!isRecentPrint(path)) return;
    qCInfo(trayPageLog, "tray print opened");
    m_open(path.toStdString());
}

void TrayPageModel::dragPrint(const QString& path)
{
    if (!isRecentPrint(path)) return;
    // The drag runs its own loop until the drop, and over the island the page that asked gives way to the drop
    // zones: it starts once the view's handler has returned. A copy, so the screenshot stays where it is.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            // The path was captured by value, since the caller's string may be gone by now.
            auto* drag = new QDrag(this);
            // The drag takes ownership of the data, hence the release.
            drag->setMimeData(FileContentsMimeData::of(path).release());
            drag->exec(Qt::CopyAction, Qt::CopyAction);
            // Reached after the drop or its cancelling, because exec blocks; deletion then waits
            // for the event loop.
            drag->deleteLater();
        },
        Qt::QueuedConnection);
}

void TrayPageModel::remove(const QString& id) { m_service.remove(id.toStdString()); }

void TrayPageModel::removeAll() { m_service.removeAll(); }

void TrayPageModel::reveal(const QString& id)
{
    for (const auto& entry : m_service.entries()) {
        // An entry whose file was not found has nothing to show, so the click does nothing.
        if (entry.id() == id.toStdString() && entry.url) m_reveal(*entry.url);
    }
}

}  // namespace skerrow
