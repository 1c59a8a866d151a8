/*
 * Maps the stored sound to a position in a fixed list for a settings page and maps a picked
 * position back. A pick is written to the preferences first and then handed to the preview
 * callback.
 */
#include "Skerrow/Settings/TimerPaneModel.h"

#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Features/Timer/CountdownTimer.h"
#include "SkerrowKit/Support/Localization.h"

#include <array>

namespace skerrow {
namespace {

// This order must match soundTitles, since the page and the model exchange only an index: 1 is
// `soft` here and "Suave" there.
constexpr std::array sounds{TimerSound::bell, TimerSound::soft, TimerSound::none};

}  // namespace

// m_unstored reads through m_context, which is declared before it and so already filled; the
// parameter has been moved from by then.
TimerPaneModel::TimerPaneModel(Context context, QObject* parent)
    : QObject(parent),
      m_context(std::move(context)),
      m_unstored(TimerSounds::resolve(std::nullopt, m_context.store.preferences().boolean(TimerSettings::soundKey)))
{
    connect(&m_context.store, &PreferencesStore::changed, this, &TimerPaneModel::soundChanged);
}

QStringList TimerPaneModel::soundTitles() const
{
    return {QString::fromStdString(L("Sino")), QString::fromStdString(L("Suave")), QString::fromStdString(L("Nenhum"))};
}

int TimerPaneModel::soundIndex() const
{
    const auto stored = m_context.store.preferences().string(TimerSounds::key);
    // A stored text that names no sound gives an empty optional, which equals no entry below, so
    // the answer is -1 and not the fallback.
    const std::optional<TimerSound> sound = stored ? TimerSounds::fromRawValue(*stored) : m_unstored;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (sound == sounds[i]) return int(i);
    }
    return -1;
}

void TimerPaneModel::chooseSound(int index)
{
    if (index < 0 || index >= int(sounds.size()) || index == soundIndex()) return;
    const TimerSound sound = sounds[std::size_t(index)];
    m_context.store.preferences().set(TimerSounds::key, std::string(TimerSounds::rawValue(sound)));
    // Nothing for "none": a preview still playing finishes alone.
    if (auto wav = TimerSounds::wavData(sound); wav && m_context.playSound) m_context.playSound(std::move(*wav));
}

}  // namespace skerrow
