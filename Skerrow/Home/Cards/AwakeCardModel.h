#pragma once

#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

class StayAwakeService;

/// The stay-awake card of the Home grid: whether the machine is kept awake, the mode and the time left, one tap to
/// switch it and the durations as chips and as a menu. It keeps no mode of its own: every change goes to the
/// service, and the texts are read from it again every 15 seconds while the island is open (hourly while closed)
/// and just after an end.
class AwakeCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the stay-awake card model.")

    // Set by the view: the card's size picks the layout.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY changed)

    /// Under 90 points high: one row; else a column.
    Q_PROPERTY(bool single READ single NOTIFY changed)
    /// The row: the pill at its end from 190 points wide, else the whole row is the button.
    Q_PROPERTY(bool rowIsButton READ rowIsButton NOTIFY changed)
    /// The column: the header from 160 points wide, the chips in place of the pill from 190.
    Q_PROPERTY(bool showsHeader READ showsHeader NOTIFY changed)
    Q_PROPERTY(bool showsChips READ showsChips NOTIFY changed)
    /// The narrow column's tile, left out when the time left takes a line of its own.
    Q_PROPERTY(bool showsColumnTile READ showsColumnTile NOTIFY changed)

    /// The inhibitor is held.
    Q_PROPERTY(bool on READ on NOTIFY changed)
    /// The mode is not off (agent mode may be set while nothing holds).
    Q_PROPERTY(bool active READ active NOTIFY changed)
    /// The mode asks for a hold the system refused: the state line says so, with the reason.
    Q_PROPERTY(bool refused READ refused NOTIFY changed)
    /// The state line: the full status in the wide column, else the mode's title (the refusal's, when refused).
    Q_PROPERTY(QString mainLine READ mainLine NOTIFY changed)
    /// The time left (or the refusal's reason) on a line of its own in the narrow column; empty otherwise.
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString pillTitle READ pillTitle NOTIFY changed)
    /// "Ligado", "Desligado" or the refusal, for assistive technologies.
    Q_PROPERTY(QString stateName READ stateName NOTIFY changed)
    /// Maps: title, symbol ("infinity" or empty), selected.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    /// The context menu: the durations in order, then "Desligar".
    Q_PROPERTY(QStringList menu READ menu CONSTANT)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString offTitle READ offTitle CONSTANT)

public:
    /// The refresh of the texts while the island is open, and while it is closed.
    static constexpr double openRefresh = 15;
    static constexpr double closedRefresh = 3600;
    /// How long after an end the card reads the service again, so the service has turned the mode off by then.
    static constexpr double afterEnd = 0.05;

    AwakeCardModel(StayAwakeService& service, Scheduling& scheduler, QObject* parent = nullptr);
    ~AwakeCardModel() override;

    /// The island opened or closed.
    void setOpen(bool open);

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);

    bool single() const { return m_height < 90; }
    bool rowIsButton() const { return single() && m_width < 190; }
    bool showsHeader() const { return !single() && m_width >= 160; }
    bool showsChips() const { return !single() && m_width >= 190; }
    bool showsColumnTile() const { return !single() && m_width < 160 && detail().isEmpty(); }
    bool on() const;
    bool active() const;
    bool refused() const;
    QString mainLine() const;
    QString detail() const;
    QString pillTitle() const;
    QString stateName() const;
    QVariantList chips() const;
    QStringList menu() const;
    QString title() const;
    QString help() const;
    QString offTitle() const;

    /// The pill or the row: off when on or set, else one hour from now.
    Q_INVOKABLE void flip();
    /// A chip or a menu entry by its place: the selected one switches off, any other starts from now. The entry
    /// after the durations is "Desligar".
    Q_INVOKABLE void pick(int index);
    Q_INVOKABLE void turnOff();

signals:
    void changed();

private:
    void refresh();
    void arm();

    StayAwakeService& m_service;
    Scheduling& m_scheduler;
    bool m_open = false;
    double m_width = 0;
    double m_height = 0;
    CancelAction m_next;
    Liveness m_alive;
};

}  // namespace skerrow
