// A developer's view of the design system: palette, type scale, cards, buttons, empty states and help bubbles in
// the look the preferences choose. Not installed for users.
#include "Skerrow/Design/Gallery/GalleryControls.h"
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Brimlet Gallery"));

    // The app's own preferences file: a write from elsewhere shows here at once.
    const QString path =
        QString::fromStdString(skerrow::UserFolders::fromEnvironment().configFolder() + "/preferences.json");
    skerrow::JsonFilePreferences preferences(path.toStdString());
    QFileSystemWatcher watcher;
    const auto watch = [&] {
        watcher.addPath(QFileInfo(path).absolutePath());
        if (QFileInfo::exists(path)) watcher.addPath(path);
    };
    watch();
    const auto reload = [&] {
        preferences.reloadIfChanged();
        watch();
    };
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, reload);
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, reload);

    skerrow::DesktopDisplayOptions options;
    skerrow::Theme theme(preferences, options);
    skerrow::GalleryControls controls(preferences, options);

    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("controls"), QVariant::fromValue(&controls)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Skerrow/Design/Gallery/Gallery.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    return QGuiApplication::exec();
}
