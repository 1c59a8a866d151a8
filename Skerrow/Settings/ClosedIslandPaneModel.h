#pragma once

// Qt first: moc cannot parse <compare> when it comes before Qt's own headers.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "Skerrow/Island/UsageGlanceFace.h"
#include "SkerrowKit/Support/Date.h"

#include <functional>

namespace skerrow {

class PreferencesStore;

/// The "Ilha fechada" page: the choices of its pickers, which rows the bar style leaves, and the glance drawn
/// with made-up values in the look the pickers choose. Every control binds its key directly.
class ClosedIslandPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    /// Only the small handle has a size; nothing until an activity has no border either.
    Q_PROPERTY(bool showsMiniSize READ showsMiniSize NOTIFY preferencesChanged)
    Q_PROPERTY(bool showsMiniBorder READ showsMiniBorder NOTIFY preferencesChanged)
    /// The island's glance view of the sample: 62 % of five hours ending in 2 h, 35 % of the week ending in 3 days.
    Q_PROPERTY(skerrow::UsageGlanceFace glanceSample READ glanceSample NOTIFY preferencesChanged)
    /// The visualizer's switch over its consent: on only when allowed; undecided reads as off.
    Q_PROPERTY(bool visualizerOn READ visualizerOn NOTIFY preferencesChanged)

public:
    struct Context {
        PreferencesStore& store;
        std::function<Date()> clock;
    };

    explicit ClosedIslandPaneModel(Context context, QObject* parent = nullptr);

    /// The raw values a picker of that key offers, and their titles: the bar style, the mini notch's size and
    /// border, and the seven glance options.
    Q_INVOKABLE QVariantList choicesOf(const QString& key) const;
    Q_INVOKABLE QVariantList titlesOf(const QString& key) const;
    bool showsMiniSize() const;
    bool showsMiniBorder() const;
    UsageGlanceFace glanceSample() const;
    bool visualizerOn() const;
    /// On stores "allowed", off "declined".
    Q_INVOKABLE void setVisualizerOn(bool on);

signals:
    void preferencesChanged();

private:
    Context m_context;
    /// By key, each {choices, titles}.
    QVariantMap m_pickers;
};

}  // namespace skerrow
