/*
 * Passes one view's wish on to its lyrics model, withdrawing it from the old model before a switch
 * and on destruction, so that no claim outlives its view.
 */
#include "Skerrow/Home/Cards/LyricsClaim.h"

#include "Skerrow/Home/Cards/LyricsModel.h"

namespace skerrow {

LyricsClaim::~LyricsClaim() { tell(false); }

void LyricsClaim::setLyrics(LyricsModel* lyrics)
{
    if (lyrics == m_lyrics) return;
    tell(false);
    m_lyrics = lyrics;
    tell(m_active);
    emit lyricsChanged();
}

void LyricsClaim::setActive(bool active)
{
    if (active == m_active) return;
    m_active = active;
    tell(active);
    emit activeChanged();
}

void LyricsClaim::tell(bool active)
{
    if (m_lyrics) m_lyrics->claim(this, active);
}

}  // namespace skerrow
