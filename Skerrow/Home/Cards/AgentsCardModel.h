#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/AgentsCard.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace skerrow {

/// The agents card of the Home grid: this machine's sessions, most urgent first, laid out for the card's size.
class AgentsCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the agents card model.")

    // Set by the view: the card's size.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY sizeChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY sizeChanged)

    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    Q_PROPERTY(bool activity READ activity NOTIFY changed)
    /// Each row a map: id, project, status, waiting, tone, file, added, removed, counts, tools, and the card's
    /// compact and activity choices.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString overflow READ overflow NOTIFY changed)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY changed)
    Q_PROPERTY(double emptySymbolSize READ emptySymbolSize NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)

public:
    /// `open` is the card's tap: the Home grid hands it the switch to the Sessions tab.
    explicit AgentsCardModel(std::function<void()> open, QObject* parent = nullptr);

    void setSessions(const std::vector<AgentSession>& sessions);

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);

    bool empty() const { return m_plan.shown.empty(); }
    bool compact() const { return m_plan.compact; }
    bool activity() const { return m_plan.activity; }
    QVariantList rows() const { return m_rows; }
    QString overflow() const { return QString::fromStdString(m_plan.overflow); }
    QString emptyHint() const { return QString::fromStdString(m_plan.emptyHint); }
    double emptySymbolSize() const { return m_plan.emptySymbolSize; }
    QString emptyTitle() const;
    QString help() const;

    Q_INVOKABLE void open();

signals:
    void sizeChanged();
    void changed();

private:
    void recompute();

    std::function<void()> m_open;
    AgentsCard::Leaders m_leaders;
    double m_width = 0;
    double m_height = 0;
    AgentsCard::Plan m_plan;
    QVariantList m_rows;
};

}  // namespace skerrow
