#pragma once

#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>

namespace skerrow {

class WeatherService;

/// The weather card of the Home grid: the last report's symbol and temperature, its place, the day's low and high
/// (or the time it was read, once it is old), and the next six hours on a wide card; a short empty state when the
/// feature is off or there is no report to show. It fetches nothing.
class WeatherCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the weather card model.")

    // Set by the view: from 190 points wide the card shows the next hours.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    /// Set by the view: how many hour cells the room beside the summary holds.
    Q_PROPERTY(int hourRoom READ hourRoom WRITE setHourRoom NOTIFY hoursChanged)

    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    /// A report recent enough to show, with the feature on.
    Q_PROPERTY(bool showsReport READ showsReport NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString temperature READ temperature NOTIFY changed)
    Q_PROPERTY(QString place READ place NOTIFY changed)
    /// "18° · 28°", or "Lido às 14:30" for an old report.
    Q_PROPERTY(QString secondLine READ secondLine NOTIFY changed)
    Q_PROPERTY(bool stale READ stale NOTIFY changed)
    /// What assistive technologies read of the current conditions.
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool showsHours READ showsHours NOTIFY changed)
    /// At most six, and no more than `hourRoom`. Maps: label, symbol, temperature, name (for assistive
    /// technologies). Follows the clock through `tick`.
    Q_PROPERTY(QVariantList hours READ hours NOTIFY hoursChanged)

    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString openTitle READ openTitle CONSTANT)
    /// The button's title on a card too narrow for `openTitle`.
    Q_PROPERTY(QString shortOpenTitle READ shortOpenTitle CONSTANT)

public:
    struct Context {
        WeatherService& weather;
        std::function<Date()> clock;
        /// The user's own locale, for the hours and the time a report was read.
        std::string locale;
        /// Opens the preferences where the feature is switched on.
        std::function<void()> open;
    };

    explicit WeatherCardModel(Context context, QObject* parent = nullptr);

    double width() const { return m_width; }
    void setWidth(double width);
    int hourRoom() const { return m_hourRoom; }
    void setHourRoom(int room);

    bool enabled() const;
    bool showsReport() const;
    QString symbol() const;
    QString temperature() const;
    QString place() const;
    QString secondLine() const;
    bool stale() const;
    QString summary() const;
    bool showsHours() const { return m_width >= 190; }
    QVariantList hours() const;
    QString header() const;
    QString emptyText() const;
    QString openTitle() const;
    QString shortOpenTitle() const;

    /// The hourly row's minute: the hours past now leave it.
    Q_INVOKABLE void tick();
    Q_INVOKABLE void openSettings();

signals:
    void changed();
    void hoursChanged();

private:
    Context m_context;
    double m_width = 0;
    int m_hourRoom = 6;
};

}  // namespace skerrow
