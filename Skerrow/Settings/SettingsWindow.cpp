/*
 * Owns the preferences window and wires each section's page to the program's services. The
 * constructor makes the long-lived model and gives it one factory per section, so a page's object
 * is built when the model asks for it, from what `m_context` holds then. The view itself waits for
 * the first `open`, which calls `create` once and from then on shows the same window again; a
 * close is turned into a hide by an event filter. File dialogs asked for by the pages go through
 * `choose` or `folderChooser`.
 */
#include "Skerrow/Settings/SettingsWindow.h"

#include "Skerrow/Design/Theme.h"
#include "Skerrow/Island/BackgroundService.h"
#include "Skerrow/Platform/DesktopOpener.h"
#include "Skerrow/Platform/DialogPlacement.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/FileDialogs.h"
#include "Skerrow/Platform/InstalledDocuments.h"
#include "Skerrow/Platform/KeychainScope.h"
#include "Skerrow/Platform/PowerSupplies.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/VideoDevices.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Settings/AboutPaneModel.h"
#include "Skerrow/Settings/AgentsPaneModel.h"
#include "Skerrow/Settings/AppIdentifierList.h"
#include "Skerrow/Settings/AppearancePaneModel.h"
#include "Skerrow/Settings/ClosedIslandPaneModel.h"
#include "Skerrow/Settings/GeneralPaneModel.h"
#include "Skerrow/Settings/MirrorSectionModel.h"
#include "Skerrow/Settings/ModulesPaneModel.h"
#include "Skerrow/Settings/NowPaneModel.h"
#include "Skerrow/Settings/PreferenceValue.h"
#include "Skerrow/Settings/PreferencesViewModel.h"
#include "Skerrow/Settings/PrivacyPaneModel.h"
#include "Skerrow/Settings/ShortcutsPaneModel.h"
#include "Skerrow/Settings/TabsPaneModel.h"
#include "Skerrow/Settings/TimerPaneModel.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QDir>
#include <QEasingCurve>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>

#include <functional>

namespace skerrow {
namespace {

/// The apps the clipboard history ignores while the user has chosen none, as the history reads them.
std::string_view defaultIgnoredApps()
{
    // The function returns a view, so the encoded text has to outlive the call: the static keeps
    // it for the rest of the program.
    static const std::string stored = ConcealSettings::encode(Clipboard::defaultIgnoredApps());
    return stored;
}

Q_LOGGING_CATEGORY(settingsLog, "com.vardel.brimlet.settings")

constexpr int openFadeMs = 220;
constexpr int closeFadeMs = 150;
const QSize windowSize(760, 520);
const QSize smallestSize(720, 500);

// Rises fast, then settles. Halfway along the curve's parameter, time stands at 0.3125 and
// progress at 0.8375: of a 220 ms fade, about 69 ms have passed and the opacity is already near
// 0.84. The last point has to be (1, 1), where an easing curve ends.
QEasingCurve openCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0.9), QPointF(0.3, 1.0), QPointF(1, 1));
    return curve;
}

/// Closing the window only hides it, with a short fade unless motion is reduced; `hidden` follows.
class HideOnClose : public QObject {
public:
    HideOnClose(std::function<bool()> reduceMotion, std::function<void()> hidden, QObject* parent)
        : QObject(parent), m_reduceMotion(std::move(reduceMotion)), m_hidden(std::move(hidden))
    {
    }

protected:
    // Ignoring the event tells its sender that the close was refused, and returning true keeps it
    // from the window's own handler. Together they leave the window and its QML alive for the next
    // `open`. Other events pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        // Holds because the filter is installed on a window; it must not be put on any other kind
        // of object.
        auto* window = static_cast<QWindow*>(watched);
        // Reduced motion is asked for at each close, so a change of the setting counts without
        // making the window again.
        if (!window->isVisible() || m_reduceMotion()) {
            window->hide();
            m_hidden();
            return true;
        }
        // With no start value, the fade begins at the current opacity: a window closed at 0.6,
        // while still fading in, goes from 0.6 to 0 without a jump. Starting it also makes Qt stop
        // a running animation of the same property, so the two do not fight.
        auto* fade = new QPropertyAnimation(window, "opacity", window);
        fade->setDuration(closeFadeMs);
        fade->setEndValue(0.0);
        // The window is the context object, so nothing runs once it is destroyed, and `m_hidden`
        // is copied so that the lambda does not need the filter. The opacity goes back to 1 after
        // the hide; before it, the window would flash at full strength.
        connect(fade, &QPropertyAnimation::finished, window, [window, hidden = m_hidden] {
            window->hide();
            window->setOpacity(1);
            hidden();
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        return true;
    }

private:
    std::function<bool()> m_reduceMotion;
    std::function<void()> m_hidden;
};

/// One picture file for the open island's background.
FileRequest imageRequest()
{
    return {.kind = FileRequest::Kind::files,
            .acceptLabel = L("Usar"),
            .folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString(),
            .filters = {{L("Imagens"), {"*.png", "*.jpg", "*.jpeg", "*.webp", "*.gif", "*.bmp", "*.heic"}}}};
}

/// The system's folder of applications where there is one (the last of the folders), else the home folder.
std::string applicationsFolder(const DesktopEntries& applications)
{
    // Later folders overwrite earlier ones: if the second and the third both exist the third is
    // returned, and if the third is missing, the second.
    std::string folder = QDir::homePath().toStdString();
    for (const std::string& each : applications.folders()) {
        if (QFileInfo(QString::fromStdString(each)).isDir()) folder = each;
    }
    return folder;
}

/// One installed application, as its desktop entry.
FileRequest applicationRequest(const DesktopEntries& applications)
{
    return {.kind = FileRequest::Kind::files,
            .folder = applicationsFolder(applications),
            .filters = {{L("Aplicativos"), {"*.desktop"}}}};
}

/// Applications and files, or one folder, for the Shortcuts tab.
FileRequest shortcutRequest(const DesktopEntries& applications, bool folder)
{
    if (folder) return {.kind = FileRequest::Kind::folder, .folder = QDir::homePath().toStdString()};
    // No filter, since any file may become an item, and several may be picked at once. The answer
    // therefore goes to the Shortcuts page whole, not through `firstPath`.
    return {.kind = FileRequest::Kind::files,
            .multiple = true,
            .acceptLabel = L("Adicionar"),
            .folder = applicationsFolder(applications)};
}

/// The first chosen path, or nothing.
FileChooser::Answer firstPath(std::function<void(std::optional<std::string>)> done)
{
    // An empty answer still calls `done`, with nullopt, so the page learns that nothing was
    // picked. Given two paths, it passes on the first and drops the second.
    return [done = std::move(done)](std::vector<std::string> paths) {
        done(paths.empty() ? std::nullopt : std::optional<std::string>(paths.front()));
    };
}

}  // namespace

// The factories outlive this call. `store` is itself a reference, so capturing it by reference
// reaches the `PreferencesStore` and not a local; the store has to live as long as the window. The
// lambdas that capture `this` are held by the model, which is a child of this object.
SettingsWindow::SettingsWindow(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    m_preferences = new SettingsPreferences(m_context.preferences, this);
    if (m_context.preview) m_context.preview->setParent(this);
    m_model = new PreferencesViewModel(*m_preferences, m_context.preview, this);

    PreferencesStore& store = m_context.preferences;
    m_model->setPaneFactory(PreferencesView::Section::tabs,
                            [&store](QObject* parent) { return new TabsPaneModel(store, parent); });
    // `loginItem` is called here and not in the constructor, so the service is not asked for until
    // the General page is built. It has no default and calling an empty function throws, so the
    // context has to supply it.
    m_model->setPaneFactory(PreferencesView::Section::general, [this, &store](QObject* parent) {
        return new GeneralPaneModel({.store = store,
                                     .notifications = m_context.notifications,
                                     .loginItem = m_context.loginItem(),
                                     .hotkeys = m_context.hotkeys,
                                     .configSync = m_context.configSync,
                                     .hideState = m_context.hideState,
                                     .modelServer = m_context.modelServer,
                                     .speechServer = m_context.speechServer,
                                     .notesMirror = m_context.notesMirror,
                                     .chooseFolder = folderChooser(),
                                     .quit = [] { QCoreApplication::quit(); }},
                                    parent);
    });
    m_model->setPaneFactory(PreferencesView::Section::modules, [this, &store](QObject* parent) {
        // Copied into the lambda, because the dialog is opened long after this factory has
        // returned.
        const DesktopEntries applications;
        auto* pane = new ModulesPaneModel(
            store, applications,
            [this, applications](auto done) { choose(applicationRequest(applications), firstPath(std::move(done))); },
            parent);
        // The signal tells only of later changes, so a search typed before the page existed has to
        // be handed over here. The connection has the pane as its context and ends with it.
        pane->setQuery(m_model->query());
        connect(m_model, &PreferencesViewModel::queryChanged, pane, [this, pane] { pane->setQuery(m_model->query()); });
        return pane;
    });
    m_model->setPaneFactory(PreferencesView::Section::timer, [this, &store](QObject* parent) {
        return new TimerPaneModel({.store = store, .playSound = m_context.playSound}, parent);
    });
    m_model->setPaneFactory(PreferencesView::Section::closedIsland, [&store](QObject* parent) {
        return new ClosedIslandPaneModel({.store = store, .clock = wallClock}, parent);
    });
    m_model->setPaneFactory(PreferencesView::Section::appearance, [this, &store](QObject* parent) {
        const auto chooseImage = [this](std::function<void(std::optional<std::string>)> done) {
            choose(imageRequest(), firstPath(std::move(done)));
        };
        return new AppearancePaneModel(
            {.store = store,
             .clock = wallClock,
             .chooseImage = [&store,
                             chooseImage] { BackgroundService::chooseImage(store.preferences(), chooseImage); }},
            parent);
    });
    m_model->setPaneFactory(PreferencesView::Section::now, [this, &store](QObject* parent) {
        // The battery is looked up once, as the page is built; the page is handed the result, not
        // a way to ask again.
        return new NowPaneModel({.store = store,
                                 .calendar = m_context.calendar,
                                 .reminders = m_context.reminders,
                                 .hasBattery = PowerSupplies::hasInternalBattery()},
                                parent);
    });
    // This section has no model of its own: it is the same application list the Privacy page uses
    // for its allowed apps, under another key and with the history's own defaults for when that
    // key is missing.
    m_model->setPaneFactory(PreferencesView::Section::clipboard, [this, &store](QObject* parent) {
        const DesktopEntries applications;
        return new AppIdentifierList(
            {.store = store,
             .key = Clipboard::ignoredAppsKey,
             .missing = defaultIgnoredApps(),
             .applications = applications,
             .choose = [this, applications](
                           auto done) { choose(applicationRequest(applications), firstPath(std::move(done))); }},
            parent);
    });
    // The return type is written out because `nullptr` and a `ShortcutsPaneModel*` would not
    // deduce to one type. Without the service there is no page object at all.
    m_model->setPaneFactory(PreferencesView::Section::shortcuts, [this](QObject* parent) -> QObject* {
        if (!m_context.shortcuts) return nullptr;
        const DesktopEntries applications;
        return new ShortcutsPaneModel(
            {.shortcuts = *m_context.shortcuts,
             .choose = [this, applications](
                           bool folder, auto done) { choose(shortcutRequest(applications, folder), std::move(done)); }},
            parent);
    });
    m_model->setPaneFactory(PreferencesView::Section::mirror, [this, &store](QObject* parent) {
        return new MirrorSectionModel(
            {.store = store,
             .pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString(),
             .chooseFolder = folderChooser()},
            parent);
    });
    // The calendar and the plan may be null and the pane checks them; the hook service is a
    // reference in this context, so its address is always there. The camera's access is read now
    // and stays as it is for the life of the pane.
    m_model->setPaneFactory(PreferencesView::Section::privacy, [this, &store](QObject* parent) {
        const DesktopEntries applications;
        return new PrivacyPaneModel(
            {.store = store,
             .calendar = m_context.calendar,
             .claudeHooks = &m_context.claudeHooks,
             .plan = m_context.plan,
             .applications = applications,
             .chooseApp = [this, applications](
                              auto done) { choose(applicationRequest(applications), firstPath(std::move(done))); },
             .camera = VideoDevices::access()},
            parent);
    });
    m_model->setPaneFactory(PreferencesView::Section::agents, [this](QObject* parent) {
        return new AgentsPaneModel({.defaults = m_context.preferences.preferences(),
                                    .sessions = m_context.sessions,
                                    .claudeHooks = m_context.claudeHooks,
                                    .phonePush = m_context.phonePush,
                                    .agents = m_context.agentHooks,
                                    .hooks = AgentHookContext::forApplication(m_context.folders)},
                                   parent);
    });
    // The scheduler is dereferenced without a check, so the context has to hold one before this
    // page is built. `m_context` keeps its share of it, which keeps the reference valid while this
    // object lives.
    m_model->setPaneFactory(PreferencesView::Section::about, [this](QObject* parent) {
        return new AboutPaneModel({.defaults = m_context.preferences.preferences(),
                                   .home = m_context.folders.home,
                                   .notifications = m_context.notifications,
                                   .scheduler = *m_context.scheduler,
                                   .openURL = DesktopOpener::open,
                                   .appID = KeychainScope::service("com.vardel.brimlet"),
                                   .islandState = m_context.islandState,
                                   .renderer = m_context.renderer,
                                   .document =
                                       [](std::string_view name) {
                                           return InstalledDocuments::path(
                                               QCoreApplication::applicationDirPath().toStdString(), name);
                                       }},
                                  parent);
    });
}

// The view has no parent, so nothing else deletes it. It goes here, ahead of the members and the
// child objects, because its QML is bound to `m_model` and its close filter reads `m_context`;
// deleting null, when the window was never opened, does nothing.
SettingsWindow::~SettingsWindow() { delete m_window; }

// Without dialogs `done` is dropped uncalled, unlike an empty answer, so a page must not wait for
// a reply.
void SettingsWindow::choose(const FileRequest& request, FileChooser::Answer done) const
{
    if (m_context.dialogs) m_context.dialogs->choose(request, std::move(done));
}

std::function<void(const std::optional<std::string>&, std::function<void(std::optional<std::string>)>)>
SettingsWindow::folderChooser() const
{
    // An empty function: whoever receives it has to test it before calling.
    if (!m_context.dialogs) return {};
    return m_context.dialogs->folderChooser();
}

// Called by `open` while there is no view. The order matters: the theme exists before the engine
// that takes it, and the import path and the initial properties are set before `setSource`, which
// loads the page and creates its root object at once.
void SettingsWindow::create()
{
    // The pages' colours and fonts; an engine takes the newest theme there is.
    m_theme = std::make_unique<Theme>(m_context.preferences.preferences(), m_context.displayOptions);
    if (m_context.followTheme) m_context.followTheme(*m_theme);
    m_window = new QQuickView();
    // The island's module lives at the root of the resources, where its preview is imported from.
    m_window->engine()->addImportPath(QStringLiteral("qrc:/"));
    m_window->setTitle(QString::fromStdString(L("Preferências")));
    m_window->setResizeMode(QQuickView::SizeRootObjectToView);
    // Fills the root object's `settings` property while it is being created, so its bindings find
    // the model from the start. The model belongs to this object, not to the view.
    m_window->setInitialProperties({{QStringLiteral("settings"), QVariant::fromValue<QObject*>(m_model)}});
    m_window->setSource(QUrl(QStringLiteral("qrc:/Skerrow/Settings/qml/PreferencesView.qml")));
    m_window->resize(windowSize);
    m_window->setMinimumSize(smallestSize);
    m_window->installEventFilter(new HideOnClose([this] { return m_context.displayOptions.reduceMotion(); },
                                                 [this] { m_model->dropPending(); }, m_window));
    // Linux has no global menu: the menu's key equivalents live in the window.
    auto* quit = new QShortcut(QKeySequence::Quit, m_window);
    connect(quit, &QShortcut::activated, QCoreApplication::instance(), &QCoreApplication::quit);
    auto* hide = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), m_window);
    // Hides directly, with no close event, so the window goes at once instead of through the fade
    // of `HideOnClose`.
    connect(hide, &QShortcut::activated, m_window, &QWindow::hide);
}

// A visible window is only brought forward, where the user left it. A hidden one is placed again,
// shown fully transparent and then faded in. Both ways call `takePending` first, so a section
// asked for beforehand is in place before the window comes up.
void SettingsWindow::open()
{
    if (!m_window) create();
    QQuickView& window = *m_window;
    if (window.isVisible()) {
        m_model->takePending();
        window.raise();
        window.requestActivate();
        return;
    }
    m_model->takePending();
    // Each time it comes up, on the island's screen: below the open island where the screen has room, else as
    // low as it goes.
    if (QScreen* screen = m_context.screen()) window.setScreen(screen);
    DialogPlacement::place(window, {.clear = m_context.islandFrame()});
    // Has to come before `show`, or the window would appear solid for a moment and then start to
    // fade. The fade below sets no start value and so begins from this 0.
    window.setOpacity(0);
    window.show();
    window.requestActivate();
    const bool reduced = m_context.displayOptions.reduceMotion();
    // The root is null when the QML failed to load; the growth is then skipped, but the fade still
    // runs, or the window would stay transparent. Reduced motion likewise drops the growth and
    // keeps the fade in.
    if (QQuickItem* content = window.rootObject(); content && !reduced) {
        content->setTransformOrigin(QQuickItem::Center);
        auto* scale = new QPropertyAnimation(content, "scale", content);
        scale->setDuration(openFadeMs);
        // At the first size of 760 by 520, the content starts about 737 wide, some 11 pixels in
        // from each side, and grows from its centre to fill the window.
        scale->setStartValue(0.97);
        scale->setEndValue(1.0);
        scale->setEasingCurve(openCurve());
        scale->start(QAbstractAnimation::DeleteWhenStopped);
    }
    auto* fade = new QPropertyAnimation(&window, "opacity", &window);
    fade->setDuration(openFadeMs);
    fade->setEndValue(1.0);
    fade->setEasingCurve(openCurve());
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    qCDebug(settingsLog, "preferences shown");
}

// The request comes before `open`, which is what takes it up. An unknown name requests nothing.
void SettingsWindow::openSection(const QString& section)
{
    if (const auto known = PreferencesView::fromRawValue(section.toStdString())) m_model->request(*known);
    open();
}

}  // namespace skerrow
