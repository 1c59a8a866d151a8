// A developer's view of the design system: palette, type scale, cards, buttons, empty states and help bubbles in
// the look the preferences choose. Not installed for users.
#include "Skerrow/Design/Gallery/GalleryControls.h"
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Support/PreferenceRoute.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Brimlet Gallery"));

    // The app's own preferences: a write from elsewhere, the app's included, shows here at once.
    skerrow::PreferencesStore store(skerrow::UserFolders::fromEnvironment().configFolder() + "/preferences.json");
    skerrow::DesktopDisplayOptions options;
    skerrow::Theme theme(store.preferences(), options);
    // As in the app, the theme re-reads only on a change of its own keys.
    skerrow::PreferenceRoute route;
    route.on(skerrow::Theme::preferenceKeys, [&theme] { theme.refresh(); });
    store.preferences().observe([&route](const std::vector<std::string>& keys) { route.changed(keys); });
    skerrow::GalleryControls controls(store.preferences(), options);

    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("controls"), QVariant::fromValue(&controls)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Skerrow/Design/Gallery/Gallery.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    return QGuiApplication::exec();
}
