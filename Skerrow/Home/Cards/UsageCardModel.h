#pragma once

#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace skerrow {

/// The usage card of the Home grid: one row and bar per provider with data, or the invitation to the settings.
class UsageCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the usage card model.")

    // Set by the view: the card's size.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY sizeChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY sizeChanged)

    /// Each row a map: name, text (the row's line for the card's width), value (percent used), fill (of the bar,
    /// 0 to 1), minimum (the thinnest bar) and count (of rows).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool sideBySide READ sideBySide NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString settingsTitle READ settingsTitle CONSTANT)

public:
    /// `openPreferences` is the settings button: the Home grid hands it the preferences window.
    explicit UsageCardModel(std::function<void()> openPreferences, QObject* parent = nullptr);

    /// The Claude plan usage and the Codex usage as glances; nothing while their services have no data.
    void setPlan(const std::optional<UsageGlance>& plan);
    void setCodex(const std::optional<UsageGlance>& codex);
    /// The rate limits the agent's status line reports, used when the plan usage is missing.
    void setStatusLine(const std::optional<RateLimits>& limits);

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);

    QVariantList rows() const { return m_rows; }
    bool sideBySide() const;
    QString title() const;
    QString emptyText() const;
    QString settingsTitle() const;

    Q_INVOKABLE void openPreferences();

signals:
    void sizeChanged();
    void changed();

private:
    void recompute();

    std::function<void()> m_openPreferences;
    std::optional<UsageGlance> m_plan;
    std::optional<UsageGlance> m_codex;
    std::optional<RateLimits> m_statusLine;
    double m_width = 0;
    double m_height = 0;
    QVariantList m_rows;
};

}  // namespace skerrow
