#include "Skerrow/Design/SymbolIcon.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/DescriptorLimit.h"
#include "Skerrow/Platform/DesktopKeys.h"
#include "Skerrow/Platform/DesktopWindows.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/GlobalPointer.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/OpenGLDriver.h"
#include "Skerrow/Platform/OpenGLProbe.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/QtTranslations.h"
#include "Skerrow/Platform/QuitSignals.h"
#include "Skerrow/Platform/RendererCheck.h"
#include "Skerrow/Platform/SessionBusAddress.h"
#include "Skerrow/Platform/SessionEnvironment.h"
#include "Skerrow/Platform/SingleInstance.h"
#include "Skerrow/Platform/SocketsAtExit.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Platform/WorkspaceEvents.h"
#include "Skerrow/Shell/AppDelegate.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Config/CommandLine.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/LegacyMigration.h"
#include "SkerrowKit/Config/QtPlatformChoice.h"
#include "SkerrowKit/Config/RendererChoice.h"
#include "SkerrowKit/Island/LaunchArguments.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(Skerrow_AgentsPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_HomePlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_Home_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_UsagePlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TrayPlugin)

namespace {
Q_LOGGING_CATEGORY(startLog, "com.vardel.brimlet.start")

/// Carries the former identity's preferences and data folder over, before anything reads them. The former
/// identity kept its preferences file in its own config folder, beside where ours lives.
void migrateLegacyIdentity(const skerrow::UserFolders& folders, const std::vector<std::string>& arguments,
                           skerrow::Preferences& preferences)
{
    using namespace skerrow;
    if (LaunchArguments::parse(arguments).demo) return;
    const FileRead old = readWholeFile(folders.configHome() + "/" + std::string(LegacyMigration::oldFolderName) +
                                       "/preferences.json");
    std::optional<nlohmann::json> oldDomain;
    if (old.readable) {
        if (auto parsed = parseJSONObject(old.bytes); parsed && !parsed->empty()) oldDomain = std::move(*parsed);
    }
    LegacyMigration::migratePreferences(oldDomain, preferences);
    const std::string dataFolder = folders.dataFolder();
    const std::string parent = dataFolder.substr(0, dataFolder.size() - LegacyMigration::newFolderName.size());
    LegacyMigration::migrateFolder(parent + std::string(LegacyMigration::oldFolderName), dataFolder);
}

/// Removes the temporary files that our writers leave when they are killed mid-write: in our own folders, and
/// those of the agent's settings file beside it. Runs before anything of ours writes.
void removeLeftoverTemporaries(const skerrow::UserFolders& folders)
{
    using namespace skerrow;
    const Date now{static_cast<double>(std::time(nullptr))};
    constexpr TimeInterval minimumAge = 60;
    removeStaleTemporaries(folders.configFolder(), std::nullopt, now, minimumAge);
    removeStaleTemporaries(folders.dataFolder(), std::nullopt, now, minimumAge);
    removeStaleTemporaries(folders.home + "/.claude", "settings.json", now, minimumAge);
}

/// Answers --help, --version and an unknown option before anything starts (no display, no instance, no
/// window); nothing when the program is to run.
std::optional<int> answerCommandLine(int argc, char* argv[])
{
    using namespace skerrow;
    const auto verdict = CommandLine::forApp(std::vector<std::string>(argv, argv + argc));
    switch (verdict.answer) {
    case CommandLine::Answer::run: return std::nullopt;
    case CommandLine::Answer::help: std::fputs(CommandLine::appUsage().c_str(), stdout); return 0;
    case CommandLine::Answer::version: std::fputs(CommandLine::versionText("brimlet").c_str(), stdout); return 0;
    case CommandLine::Answer::wrongUsage:
        std::fprintf(stderr, "%s\n", verdict.error.c_str());
        return CommandLine::wrongUsageCode;
    }
    return std::nullopt;
}

std::optional<std::string> environmentValue(const char* name)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty()) return std::nullopt;
    return value.toStdString();
}

/// Asks Qt for its X11 plugin wherever the island needs it, before the application object is made; the log says
/// which plugin and why. Gives the session it found.
skerrow::DesktopSession choosePlatform(int argc, char* argv[])
{
    using namespace skerrow;
    const DesktopSession session = currentDesktopSession();
    const auto choice = QtPlatformChoice::decide(session, environmentValue("QT_QPA_PLATFORM"),
                                                 environmentValue("DISPLAY"),
                                                 std::vector<std::string>(argv, argv + argc));
    if (choice.platform) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*choice.platform));
    const char* plugin = choice.platform ? choice.platform->c_str() : "do Qt";
    // A plain X11 session is no news for a user's terminal.
    if (session.wayland || !choice.platform) {
        qCInfo(startLog, "Brimlet: interface gráfica %s: %s", plugin, choice.reason.c_str());
    } else {
        qCDebug(startLog, "Brimlet: interface gráfica %s: %s", plugin, choice.reason.c_str());
    }
    return session;
}

skerrow::RendererChoice::Overrides environmentOverrides()
{
    return {.quickBackend = environmentValue("QT_QUICK_BACKEND"), .rhiBackend = environmentValue("QSG_RHI_BACKEND")};
}

/// The renderer every window uses, set before the first one. Qt reads the environment's choice itself.
skerrow::RendererChoice::Choice chooseRenderer(const skerrow::RendererChoice::Overrides& overrides,
                                               std::optional<skerrow::RendererCheck>& check)
{
    using namespace skerrow;
    QElapsedTimer waited;
    waited.start();
    const bool asks = check && RendererChoice::needsProbe(overrides);
    const RendererChoice::ProbeAnswer answer = asks ? check->answer() : RendererChoice::ProbeAnswer();
    if (!asks) check.reset();
    const RendererChoice::Choice choice = RendererChoice::decide(overrides, answer);
    if (!choice.byEnvironment && choice.renderer == Renderer::software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (answer.timedOut)
        qCWarning(startLog, "Brimlet: o teste do OpenGL não respondeu a tempo; as janelas desenham por software");
    qCDebug(startLog, "renderer %s, waited %lld ms for the probe", RendererChoice::describe(choice).c_str(),
            waited.elapsed());
    return choice;
}

/// Compiles the island's view in its engine, which needs no renderer yet: done while the probe works. The open
/// island, which the view loads after its first frame, is compiled on the engine's loading thread meanwhile.
void compileIslandView(QQmlEngine& engine, std::optional<QQmlComponent>& view, std::optional<QQmlComponent>& open)
{
    QElapsedTimer took;
    took.start();
    view.emplace(&engine, skerrow::IslandPanel::viewSource(), QQmlComponent::PreferSynchronous);
    qCDebug(startLog, "island view compiled in %lld ms", took.elapsed());
    open.emplace(&engine, skerrow::IslandPanel::openViewSource(), QQmlComponent::Asynchronous);
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace skerrow;
    if (const auto answered = answerCommandLine(argc, argv)) return *answered;
    // Before anything opens descriptors: the hook sockets size their connection caps from it.
    DescriptorLimit::raise();
    // Before the first bus connection: without a session bus, every connection would otherwise autolaunch one.
    SessionBusAddress::pin();
    // A software OpenGL costs the processor every pixel of every frame, where Qt Quick's software adaptation
    // redraws only what changed. The probe is a child forked before any thread, which loads the driver beside this
    // process: while it builds its services and compiles the island's view when nothing is remembered for this
    // driver, else once the island is ready; a preference that decides makes its answer moot.
    RendererChoice::Overrides overrides = environmentOverrides();
    std::optional<RendererCheck> rendererCheck;
    if (RendererChoice::needsProbe(overrides))
        rendererCheck.emplace(RendererCheck::memoryPath(UserFolders::fromEnvironment().cacheFolder()),
                              OpenGLDriver::fingerprint(OpenGLDriver::here()),
                              OpenGLProbe::tellingRenderer(argc, argv));
    QQuickWindow::setDefaultAlphaBuffer(true);
    // Our debug lines are for developers (QT_LOGGING_RULES turns them on); a user's terminal stays quiet.
    QLoggingCategory::setFilterRules(QStringLiteral("com.vardel.brimlet.*.debug=false"));
    const DesktopSession session = choosePlatform(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brimlet"));
    QApplication::setApplicationVersion(QString::fromUtf8(DiagnosticsCollector::appVersion().data()));
    QApplication::setOrganizationDomain(QStringLiteral("vardel.com"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs speak the user's language, else the app's.
    QtTranslations::install(app, QLocale::system().uiLanguages());

    const QStringList arguments = QCoreApplication::arguments();
    SingleInstance instance(SingleInstance::defaultFolder());
    if (!instance.claim()) {
        if (instance.forward(arguments)) return 0;
        qCWarning(startLog, "Brimlet: já está aberto, mas não respondeu");
        return 1;
    }
    // The icon themes' folders are read while the services start and the island's view compiles.
    Symbols::startFinding();
    // The island's view begins to compile on its engine's loading thread while this thread builds the services;
    // the compile below waits only for what is left of it.
    std::optional<QQmlEngine> islandEngine(std::in_place);
    std::optional<QQmlComponent> islandViewAhead(std::in_place, &*islandEngine, IslandPanel::viewSource(),
                                                 QQmlComponent::Asynchronous);

    std::vector<std::string> launchArguments;
    for (const QString& argument : arguments) launchArguments.push_back(argument.toStdString());
    const UserFolders folders = UserFolders::fromEnvironment();
    // Qt ends the process with exit() when the X connection breaks; the sockets go then too.
    const SocketsAtExit sockets({instance.socketPath().toStdString(), HookSocket::path(folders)});
    removeLeftoverTemporaries(folders);
    PreferencesStore preferences(folders.configFolder() + "/preferences.json");
    migrateLegacyIdentity(folders, launchArguments, preferences.preferences());
    overrides.preference = preferences.preferences().string(RendererChoice::key);

    AppNotifications notifications;
    LinuxWorkspaceEvents workspace;
    // Read at start, in-process: nothing waits on the desktop once the user moves the pointer.
    DesktopDisplayOptions displayOptions;
    const auto scheduler = std::make_shared<MainScheduler>();
    ServiceGraph services({
        .defaults = preferences.preferences(),
        .folders = folders,
        .notifications = notifications,
        .scheduler = scheduler,
        .arguments = launchArguments,
        .now = wallClock,
        .reduceMotion = [&displayOptions] { return displayOptions.reduceMotion(); },
        .keys = DesktopKeys::of(session),
    });
    X11DesktopWindows desktopWindows(QApplication::applicationName().toStdString());
    X11GlobalPointer pointer;
    // The engine ends before the services and the desktop's watchers, which its views use.
    const auto engineFirst = qScopeGuard([&islandEngine] { islandEngine.reset(); });
    // Kept for the run: the engine's cache may drop compiled types that no component holds, and the panel loads
    // the view only after the wait.
    std::optional<QQmlComponent> islandView;
    std::optional<QQmlComponent> openIslandView;
    compileIslandView(*islandEngine, islandView, openIslandView);
    islandViewAhead.reset();
    const RendererChoice::Choice renderer = chooseRenderer(overrides, rendererCheck);
    AppDelegate delegate({services, preferences, folders, notifications, launchArguments, workspace, scheduler,
                          displayOptions, desktopWindows, pointer, *islandEngine, RendererChoice::describe(renderer)});
    QuitSignals quitSignals;
    // Served between two turns of whatever work is queued, not behind all of it.
    QObject::connect(&quitSignals, &QuitSignals::received, &app, [](int signal) {
        qCInfo(startLog, "Brimlet: sinal %d, saindo", signal);
        QCoreApplication::quit();
    });
    QObject::connect(&instance, &SingleInstance::launched, &delegate, &AppDelegate::reopen);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::quit);
    delegate.launch();
    if (rendererCheck)
        QObject::connect(delegate.panel(), &IslandPanel::firstFrameSwapped, &*rendererCheck, &RendererCheck::recheck);
    return QApplication::exec();
}
