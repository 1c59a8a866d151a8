/*
 * Reads and writes the preferences and display options behind the gallery's switches. The setters
 * only pass their value on and emit nothing: a view hears of a changed preference through the
 * observer registered in the constructor, which emits `preferencesChanged`. Both objects are held
 * by reference and must outlive this one, whose destructor still calls the preferences.
 */
#include "Skerrow/Design/Gallery/GalleryControls.h"

#include "Skerrow/Platform/DisplayOptions.h"
#include "SkerrowKit/Design/Palette.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/TypeScale.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QPointer>

namespace skerrow {
namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

}  // namespace

GalleryControls::GalleryControls(Preferences& preferences, DisplayOptions& options, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_options(options)
{
    QPointer<GalleryControls> self(this);
    // The changed keys are ignored, so a change of any observed key makes bindings read both
    // preferences again. The guarded pointer turns a call that comes after this object is gone
    // into nothing.
    m_observer = m_preferences.observe([self](const std::vector<std::string>&) {
        if (self) emit self->preferencesChanged();
    });
}

GalleryControls::~GalleryControls() { m_preferences.unobserve(m_observer); }

QString GalleryControls::seasonChoice() const
{
    // Kept in a local because the view passed to `fromStored` points into its text.
    const auto stored = m_preferences.string(SeasonLooks::choiceKey);
    return text(SeasonChoices::rawValue(
        SeasonChoices::fromStored(stored ? std::optional<std::string_view>(*stored) : std::nullopt)));
}

// With no value stored, the theme counts as on.
bool GalleryControls::viceTheme() const { return m_preferences.boolean(ViceLook::themeKey).value_or(true); }

QStringList GalleryControls::colorNames() const
{
    QStringList names;
    for (const auto& entry : Palette::fixedColors()) names << text(entry.name);
    return names;
}

QStringList GalleryControls::fontNames() const
{
    QStringList names;
    for (const auto& font : TypeScale::fonts()) names << text(font.name);
    return names;
}

void GalleryControls::setSeasonChoice(const QString& choice)
{
    // Stored as given; `seasonChoice` puts it through `fromStored` when it is read back.
    m_preferences.set(SeasonLooks::choiceKey, choice.toStdString());
}

void GalleryControls::setViceTheme(bool on) { m_preferences.set(ViceLook::themeKey, on); }
void GalleryControls::setIncreaseContrast(bool on) { m_options.setIncreaseContrast(on); }
void GalleryControls::setReduceMotion(bool on) { m_options.setReduceMotion(on); }
void GalleryControls::setReduceTransparency(bool on) { m_options.setReduceTransparency(on); }

}  // namespace skerrow
