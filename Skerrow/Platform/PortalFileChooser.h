#pragma once

#include "Skerrow/Platform/FileChooser.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <map>

namespace skerrow {

/// The desktop's own file dialog through its file chooser portal: the call answers at once with a request
/// object, whose Response signal brings the user's choice later. Where no portal answers the call (no bus, no
/// portal, no file chooser behind it), and for files and folders in one selection, which the portal cannot
/// ask for, `fallback` shows the choice instead.
class PortalFileChooser : public QObject, public FileChooser {
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString interface = QStringLiteral("org.freedesktop.portal.FileChooser");
    /// The longest wait for the portal to take the call (it may be started for it).
    static constexpr int callTimeoutMs = 10000;

    PortalFileChooser(QDBusConnection bus, FileChooser& fallback, QObject* parent = nullptr);

    void choose(const FileRequest& request, const DialogStage& stage, Answer done) override;

public slots:
    /// A request object's Response (code, results); the bus delivers it only to a public slot.
    void response(const QDBusMessage& message);

private:
    struct Pending {
        FileRequest request;
        DialogStage stage;
        Answer done;
    };

    /// The request object the portal will make for `token`, named from our bus name and the token.
    void listen(const QString& requestPath);
    void stopListening(const QString& requestPath);
    /// The call was taken: the portal's own request path may differ from the one expected (older portals).
    void taken(const QString& expected, const QString& actual);
    /// No portal answered the call: the fallback shows the choice.
    void refused(const QString& expected);

    QDBusConnection m_bus;
    FileChooser& m_fallback;
    std::map<QString, Pending> m_pending;
    unsigned m_tokens = 0;
};

}  // namespace skerrow
