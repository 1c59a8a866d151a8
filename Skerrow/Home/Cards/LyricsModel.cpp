/*
 * Gathers the views' claims and asks the lyrics service to follow the playing track, telling it
 * whether lyrics are wanted. A change of track, or the claims turning from none to some or back,
 * leads to follow(). The lines stay in the service; rows() and lineAt() look them up by position
 * on each call.
 */
#include "Skerrow/Home/Cards/LyricsModel.h"

#include "Skerrow/Features/Media/LyricsService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Media/LRC.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {
namespace {

/// Lines come from the web: control characters would draw as boxes or move the text about.
QString shownText(const std::string& text)
{
    std::u32string scalars = TextUnits::scalars(text);
    std::erase_if(scalars, [](char32_t c) { return TextUnits::generalCategory(c) == GeneralCategory::Cc; });
    return qtext(TextUnits::utf8(scalars));
}

}  // namespace

LyricsModel::LyricsModel(LyricsService& lyrics, MediaService& media, QObject* parent)
    : QObject(parent), m_lyrics(lyrics), m_media(media)
{
    connect(&m_lyrics, &LyricsService::linesChanged, this, &LyricsModel::linesChanged);
    connect(&m_media, &MediaService::nowPlayingChanged, this, &LyricsModel::follow);
}

void LyricsModel::claim(const QObject* by, bool on)
{
    const bool before = wanted();
    if (on) m_claims.insert(by);
    else m_claims.erase(by);
    // Only the first claim and the last release get past here; a second view joining changes
    // nothing for the service.
    if (wanted() == before) return;
    emit wantedChanged();
    follow();
}

bool LyricsModel::hasLines() const { return !m_lyrics.lines().empty(); }

void LyricsModel::follow() { m_lyrics.follow(m_media.nowPlaying(), wanted()); }

QVariantList LyricsModel::rows(double position) const
{
    const auto& lines = m_lyrics.lines();
    const auto current = LyricsTimeline::index(lines, position);
    const long long index = current ? (long long)*current : -1;
    QVariantList rows;
    for (long long at = index - 1; at <= index + 1; ++at) {
        const bool inside = at >= 0 && at < (long long)lines.size() && !lines[std::size_t(at)].text.empty();
        rows.append(QVariantMap{{QStringLiteral("text"), inside ? shownText(lines[std::size_t(at)].text) : " "},
                                {QStringLiteral("index"), at}});
    }
    return rows;
}

QString LyricsModel::lineAt(double position) const
{
    const auto& lines = m_lyrics.lines();
    const auto current = LyricsTimeline::index(lines, position);
    return current ? shownText(lines[*current].text) : QString();
}

}  // namespace skerrow
