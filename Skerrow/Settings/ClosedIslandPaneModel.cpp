/*
 * Supplies the closed island's settings with picker choices, row visibility, the visualizer switch
 * and a sample glance. The picker table is filled once in the constructor and only looked up
 * afterwards, by preference key. The other values are read from the preferences on each call, and
 * the store's change signal tells the view to ask again.
 */
#include "Skerrow/Settings/ClosedIslandPaneModel.h"

#include "Skerrow/Island/UsageGlanceFace.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Settings/PickerChoices.h"
#include "SkerrowKit/Features/Media/AudioVisualizerConsent.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Island/MiniNotch.h"
#include "SkerrowKit/Island/NoNotchBarStyle.h"

namespace skerrow {
namespace {

void addPicker(QVariantMap& pickers, std::string_view key, QVariantMap choices)
{
    pickers.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), std::move(choices));
}

// Works for any option type whose UsageGlanceOption specialization offers a key and a table of
// cases: the raw text of a row becomes the choice, and its value is looked up for the title. A new
// glance option needs its own call in the constructor to be found by choicesOf and titlesOf.
template <typename Option>
void addGlanceOption(QVariantMap& pickers)
{
    addPicker(pickers, UsageGlanceOption<Option>::storageKey,
              pickerChoices(
                  UsageGlanceOption<Option>::cases, [](const RawCase<Option>& row) { return row.raw; },
                  [](const RawCase<Option>& row) { return UsageGlanceOptions::title(row.value); }));
}

}  // namespace

ClosedIslandPaneModel::ClosedIslandPaneModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
    addPicker(m_pickers, NoNotchBarStyles::storageKey,
              pickerChoices(NoNotchBarStyles::allCases, NoNotchBarStyles::rawValue,
                            [](NoNotchBarStyle style) { return NoNotchBarStyles::title(style); }));
    addPicker(m_pickers, MiniNotchSizes::storageKey,
              pickerChoices(MiniNotchSizes::allCases, MiniNotchSizes::rawValue,
                            [](MiniNotchSize size) { return MiniNotchSizes::title(size); }));
    addPicker(m_pickers, MiniNotchBorders::storageKey,
              pickerChoices(MiniNotchBorders::allCases, MiniNotchBorders::rawValue,
                            [](MiniNotchBorder border) { return MiniNotchBorders::title(border); }));
    addGlanceOption<UsageGlanceStyle>(m_pickers);
    addGlanceOption<UsageGlanceDisplay>(m_pickers);
    addGlanceOption<UsageGlanceWindows>(m_pickers);
    addGlanceOption<UsageGlanceSource>(m_pickers);
    addGlanceOption<UsageGlanceRenewal>(m_pickers);
    addGlanceOption<UsageGlanceColor>(m_pickers);
    addGlanceOption<UsageGlanceAlert>(m_pickers);
    connect(&m_context.store, &PreferencesStore::changed, this, &ClosedIslandPaneModel::preferencesChanged);
}

QVariantList ClosedIslandPaneModel::choicesOf(const QString& key) const
{
    // An unknown key passes through an invalid QVariant and an empty map to an empty list, so a
    // mistyped key in QML gives an empty picker and no error.
    return m_pickers.value(key).toMap().value(QStringLiteral("choices")).toList();
}

QVariantList ClosedIslandPaneModel::titlesOf(const QString& key) const
{
    return m_pickers.value(key).toMap().value(QStringLiteral("titles")).toList();
}

bool ClosedIslandPaneModel::visualizerOn() const
{
    const auto stored = m_context.store.preferences().string(AudioVisualizerConsents::storageKey);
    return AudioVisualizerConsents::stored(stored ? std::optional<std::string_view>(*stored) : std::nullopt) ==
           AudioVisualizerConsent::allowed;
}

void ClosedIslandPaneModel::setVisualizerOn(bool on)
{
    // Switching off stores a refusal instead of clearing the key, so undecided cannot be reached
    // again from here.
    const auto consent = on ? AudioVisualizerConsent::allowed : AudioVisualizerConsent::declined;
    m_context.store.preferences().set(AudioVisualizerConsents::storageKey,
                                      std::string(AudioVisualizerConsents::rawValue(consent)));
}

bool ClosedIslandPaneModel::showsMiniSize() const
{
    // Exactly the stored text: the island's own reading of a missing one is the handle.
    const auto stored = m_context.store.preferences().string(NoNotchBarStyles::storageKey);
    // A missing style counts as the handle and shows the size row; any other text than the
    // handle's raw value hides it, even one that names no style.
    return stored.value_or(std::string(NoNotchBarStyles::rawValue(NoNotchBarStyle::handle))) ==
           NoNotchBarStyles::rawValue(NoNotchBarStyle::handle);
}

bool ClosedIslandPaneModel::showsMiniBorder() const
{
    const auto stored = m_context.store.preferences().string(NoNotchBarStyles::storageKey);
    // The opposite test to the size row: only the exact activity-only text hides the border. A
    // missing style shows both rows, and an unknown text such as "x" shows the border but not the
    // size.
    return stored != std::string(NoNotchBarStyles::rawValue(NoNotchBarStyle::activityOnly));
}

UsageGlanceFace ClosedIslandPaneModel::glanceSample() const
{
    // One reading of the clock serves both the reset times and the drawing, so the time left is
    // the same at each call.
    const Date now = m_context.clock();
    UsageGlance sample;
    sample.fiveHour = 62;
    sample.week = 35;
    sample.source = UsageGlance::Source::claude;
    // Offsets are in seconds: 7200 / 3600 is 2 hours, and 259200 / 86400 below is 3 days.
    sample.fiveHourResetsAt = now + 7200;
    sample.weekResetsAt = now + 259200;
    // The settings are built from the preferences at each call, which is how a picker's new choice
    // reaches the sample.
    return UsageGlanceFace::of(sample, UsageGlanceSettings(m_context.store.preferences()), now);
}

}  // namespace skerrow
