#pragma once

#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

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

    /// The sources as their services publish them: one Claude glance from the plan (else the status line) and
    /// one Codex glance, as the Usage tab builds them.
    void setPlan(const std::optional<PlanUsage>& plan);
    void setCodex(const std::vector<PlanUsage::Window>& codex);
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
    std::optional<PlanUsage> m_plan;
    std::vector<PlanUsage::Window> m_codex;
    std::optional<RateLimits> m_statusLine;
    double m_width = 0;
    double m_height = 0;
    QVariantList m_rows;
};

}  // namespace skerrow
