#pragma once

#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

class AppNotifications;
class Preferences;

/// The "Sobre" page: who the program is, the donation link, the welcome window, the update notice of a build
/// without updates, the diagnostics report for the clipboard and the product's links. A link with nowhere real to
/// go is not offered: the website's only when the build names a real one, the documents only when they are there.
class AboutPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(QString updatesHelp READ updatesHelp CONSTANT)
    Q_PROPERTY(QString diagnosticsHelp READ diagnosticsHelp CONSTANT)
    /// True for 2 seconds after the report was copied.
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    /// [{title, url, shown}]: the source page, the README, the privacy document and the issue tracker, each when
    /// it has a real target; `shown` is the address or the file's path.
    Q_PROPERTY(QVariantList links READ links CONSTANT)
    /// The build names a real donation page, and which.
    Q_PROPERTY(bool offersCoffee READ offersCoffee CONSTANT)
    Q_PROPERTY(QString coffeeAddress READ coffeeAddress CONSTANT)
    /// The address of the last link that no program opened, and what the user reads of it; empty for none.
    Q_PROPERTY(QString unopened READ unopened NOTIFY unopenedChanged)
    Q_PROPERTY(QString unopenedText READ unopenedText NOTIFY unopenedChanged)

public:
    static constexpr double copiedSeconds = 2;

    struct Context {
        const Preferences& defaults;
        /// The user's home, masked in the report.
        std::string home;
        AppNotifications& notifications;
        Scheduling& scheduler;
        /// Opens an address with the desktop's handler, which tells once it has ended whether it could.
        std::function<void(const QUrl&, std::function<void(bool opened)> ended)> openURL;
        /// The program's identifier; a development build's ends in ".dev".
        std::string appID;
        /// The island's line of the report, read at each copy.
        std::function<std::string()> islandState = [] { return std::string("unavailable"); };
        /// How the windows draw and why, for the report.
        std::string renderer = "unknown";
        /// The path of a document that came with the program ("README.md", "PRIVACY.md"), when it is there.
        std::function<std::optional<std::string>(std::string_view name)> document = [](std::string_view) {
            return std::optional<std::string>();
        };
    };

    explicit AboutPaneModel(Context context, QObject* parent = nullptr);
    ~AboutPaneModel() override;

    QString name() const;
    QString versionLine() const;
    QString updatesHelp() const;
    QString diagnosticsHelp() const;
    bool copied() const { return m_copied; }
    QVariantList links() const;
    bool offersCoffee() const;
    QString coffeeAddress() const;
    QString unopened() const { return m_unopened; }
    QString unopenedText() const;

    /// Replaces the clipboard's contents with a fresh report and shows "Copiado" for a while.
    Q_INVOKABLE void copyDiagnostics();
    Q_INVOKABLE void showOnboarding();
    Q_INVOKABLE void openCoffee();
    /// Opens the address when it is one of `links`; anything else does nothing.
    Q_INVOKABLE void openLink(const QString& address);

signals:
    void copiedChanged(bool copied);
    void unopenedChanged();

private:
    void setCopied(bool copied);
    /// Opens the address, and says so if no program opened it.
    void open(const QString& address);
    void setUnopened(const QString& address);

    Context m_context;
    bool m_copied = false;
    QString m_unopened;
    CancelAction m_cancelReset;
    Liveness m_alive;
};

}  // namespace skerrow
