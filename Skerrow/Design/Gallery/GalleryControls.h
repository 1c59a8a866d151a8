#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

class DisplayOptions;
class Preferences;

/// What the gallery's switches change: the season preferences, written through the real store, and the display
/// options it shows the looks under.
class GalleryControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gallery")
    Q_PROPERTY(QString seasonChoice READ seasonChoice NOTIFY preferencesChanged)
    Q_PROPERTY(bool viceTheme READ viceTheme NOTIFY preferencesChanged)
    Q_PROPERTY(QStringList colorNames READ colorNames CONSTANT)
    Q_PROPERTY(QStringList fontNames READ fontNames CONSTANT)
public:
    GalleryControls(Preferences& preferences, DisplayOptions& options, QObject* parent = nullptr);
    ~GalleryControls() override;

    /// The stored "season.choice", or "automatic" when it holds nothing usable.
    QString seasonChoice() const;
    bool viceTheme() const;
    QStringList colorNames() const;
    QStringList fontNames() const;

    Q_INVOKABLE void setSeasonChoice(const QString& choice);
    Q_INVOKABLE void setViceTheme(bool on);
    Q_INVOKABLE void setIncreaseContrast(bool on);
    Q_INVOKABLE void setReduceMotion(bool on);
    Q_INVOKABLE void setReduceTransparency(bool on);

signals:
    void preferencesChanged();

private:
    Preferences& m_preferences;
    DisplayOptions& m_options;
    int m_observer = 0;
};

}  // namespace skerrow
