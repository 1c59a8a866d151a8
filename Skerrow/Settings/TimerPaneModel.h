#pragma once

#include "SkerrowKit/Features/Timer/TimerSound.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace skerrow {

class PreferencesStore;

/// The "Timer" page's sound: the choice the timer will play, and a preview of a new choice. The meeting
/// stopwatch is a plain switch the page binds itself; the trackpad vibration has no trackpad to reach here.
class TimerPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    Q_PROPERTY(QStringList soundTitles READ soundTitles CONSTANT)
    /// The sound the timer plays now; -1 for a stored choice that is none of them.
    Q_PROPERTY(int soundIndex READ soundIndex NOTIFY soundChanged)

public:
    struct Context {
        PreferencesStore& store;
        /// Plays one WAV file image, stopping the one before.
        std::function<void(std::vector<std::uint8_t>)> playSound;
    };

    explicit TimerPaneModel(Context context, QObject* parent = nullptr);

    QStringList soundTitles() const;
    int soundIndex() const;

    /// Stores the choice and, when it differs from the one shown, plays it.
    Q_INVOKABLE void chooseSound(int index);

signals:
    void soundChanged();

private:
    Context m_context;
    /// What the timer plays while no choice is stored: the older on/off switch's sound, read once.
    TimerSound m_unstored;
};

}  // namespace skerrow
