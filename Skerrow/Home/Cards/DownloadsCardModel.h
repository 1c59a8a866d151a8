#pragma once

#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>

namespace skerrow {

class DownloadsService;

/// The Downloads card of the Home grid: the most recent running download with its progress, and the newest file
/// of the last ten minutes, which reveals itself in the file manager and can be dragged out. Showing the card
/// starts the watch and tells it whether the island is open.
class DownloadsCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the downloads card model.")

    Q_PROPERTY(bool hasActive READ hasActive NOTIFY changed)
    /// The running download's name, safe to draw on one line.
    Q_PROPERTY(QString activeName READ activeName NOTIFY changed)
    /// 0...1, or -1 while the size to come is unknown.
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    /// "25% · 3 MB de 12 MB", and " · +2" when more run.
    Q_PROPERTY(QString progressLine READ progressLine NOTIFY changed)
    /// "25%", or "Em andamento" without a known size.
    Q_PROPERTY(QString progressValue READ progressValue NOTIFY changed)
    Q_PROPERTY(bool hasReady READ hasReady NOTIFY changed)
    Q_PROPERTY(QString readyName READ readyName NOTIFY changed)
    /// The file's URL, as a drag hands it over.
    Q_PROPERTY(QString readyUri READ readyUri NOTIFY changed)
    /// "chegou agora" for a minute, then the file's size.
    Q_PROPERTY(QString readySubline READ readySubline NOTIFY changed)
    Q_PROPERTY(bool justArrived READ justArrived NOTIFY changed)
    /// The desktop icons of the file's kind, the exact one first ("application-pdf,x-office-document").
    Q_PROPERTY(QString readyIcon READ readyIcon NOTIFY changed)
    Q_PROPERTY(bool showsEmpty READ showsEmpty NOTIFY changed)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString revealHelp READ revealHelp CONSTANT)
    Q_PROPERTY(QString dragHint READ dragHint CONSTANT)

public:
    struct Context {
        DownloadsService& service;
        Scheduling& scheduler;
        std::function<Date()> now;
        std::string locale;
        /// Shows a file in the file manager.
        std::function<void(const std::string& path)> reveal;
    };

    explicit DownloadsCardModel(Context context, QObject* parent = nullptr);
    ~DownloadsCardModel() override;

    /// The island opened or closed; passed on to the watch once the card has shown.
    void setOpen(bool open);

    bool hasActive() const;
    QString activeName() const;
    double fraction() const;
    QString progressLine() const;
    QString progressValue() const;
    bool hasReady() const;
    QString readyName() const;
    QString readyUri() const;
    QString readySubline() const;
    bool justArrived() const;
    QString readyIcon() const;
    bool showsEmpty() const;
    QString title() const;
    QString emptyText() const;
    QString revealHelp() const;
    QString dragHint() const;

    /// The card came on screen: the watch starts, and hears whether the island is open.
    Q_INVOKABLE void appeared();
    /// Shows the ready file in the file manager.
    Q_INVOKABLE void reveal();

signals:
    void changed();

private:
    void snapshotChanged();
    /// The subline turns from "chegou agora" to the size when the minute is over.
    void armArrival();

    Context m_context;
    bool m_open = false;
    bool m_appeared = false;
    CancelAction m_arrival;
    Liveness m_alive;
};

}  // namespace skerrow
