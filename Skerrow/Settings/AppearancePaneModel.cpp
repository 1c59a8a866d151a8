/*
 * Turns stored appearance preferences into picker indexes, texts and row visibility, and picker
 * choices back into stored raw values. Nothing is cached: each getter reads the preferences again,
 * and the store's change signal is passed on so that bound properties are re-evaluated. An index
 * has meaning only against the case list it came from, so the titles, the current index and the
 * choosing method of a picker must share one order.
 */
#include "Skerrow/Settings/AppearancePaneModel.h"

#include "Skerrow/Island/BackgroundService.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/SeasonStatus.h"
#include "SkerrowKit/Island/IslandBackground.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <iterator>

namespace skerrow {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

template <typename Cases, typename Value>
int indexOf(const Cases& cases, Value value)
{
    // A value outside the list gives -1, which selects no row; the choosing methods below reject
    // the same number.
    const auto found = std::find(std::begin(cases), std::end(cases), value);
    return found == std::end(cases) ? -1 : int(std::distance(std::begin(cases), found));
}

// The view points into the caller's string, so callers keep the stored value in a local for as
// long as the view is used.
std::optional<std::string_view> view(const std::optional<std::string>& stored)
{
    return stored ? std::optional<std::string_view>(*stored) : std::nullopt;
}

}  // namespace

AppearancePaneModel::AppearancePaneModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
    // Signal to signal: the changed keys are dropped, so a change of any preference refreshes all
    // the bound properties.
    connect(&m_context.store, &PreferencesStore::changed, this, &AppearancePaneModel::preferencesChanged);
}

QStringList AppearancePaneModel::seasonTitles() const
{
    // The order must be that of SeasonChoices::allCases, because the position of a title is what
    // seasonIndex returns and chooseSeason receives.
    return {text(L("Automático")), text(L("Vice")), text(L("Natal")), text(L("Padrão"))};
}

int AppearancePaneModel::seasonIndex() const
{
    const auto stored = m_context.store.preferences().string(SeasonLooks::choiceKey);
    return indexOf(SeasonChoices::allCases, SeasonChoices::fromStored(view(stored)));
}

QString AppearancePaneModel::seasonStatus() const
{
    const auto stored = m_context.store.preferences().string(SeasonLooks::choiceKey);
    return text(SeasonStatus::text(SeasonChoices::fromStored(view(stored)), m_context.clock(), Calendar::current(),
                                   AppLocale::current()));
}

bool AppearancePaneModel::showsSnow() const
{
    // Asks for the look in effect at the clock's time, not for the stored choice.
    return SeasonLooks::current(m_context.store.preferences(), m_context.clock(), Calendar::current()) ==
           SeasonLook::christmas;
}

QStringList AppearancePaneModel::sizeTitles() const
{
    // Same order as IslandSizes::allCases, for the same reason as the season titles.
    return {text(L("Normal")), text(L("Grande")), text(L("Metade da tela"))};
}

int AppearancePaneModel::sizeIndex() const
{
    const auto stored = m_context.store.preferences().string(IslandSizes::key);
    return indexOf(IslandSizes::allCases, IslandSizes::fromStored(view(stored)));
}

QStringList AppearancePaneModel::backgroundTitles() const
{
    QStringList titles;
    // The choices depend on the system's major version; backgroundIndex and chooseBackground must
    // ask for the same list, or a row would stand for another style.
    for (const IslandBackground kind : IslandBackgrounds::options(BackgroundService::osMajor))
        titles << text(IslandBackgrounds::title(kind));
    return titles;
}

int AppearancePaneModel::backgroundIndex() const
{
    const auto stored = m_context.store.preferences().string(IslandBackgrounds::storageKey);
    // What the island would show were the picture there: "Imagem" stays chosen before one is picked.
    const IslandBackground shown = IslandBackgrounds::resolve(
        stored.value_or(std::string(IslandBackgrounds::rawValue(IslandBackground::black))), BackgroundService::osMajor,
        true);
    return indexOf(IslandBackgrounds::options(BackgroundService::osMajor), shown);
}

bool AppearancePaneModel::showsImage() const
{
    // Compares the raw stored text, so a missing preference is unequal and hides the row, while
    // backgroundIndex reads it as black.
    return m_context.store.preferences().string(IslandBackgrounds::storageKey) ==
           std::string(IslandBackgrounds::rawValue(IslandBackground::image));
}

QString AppearancePaneModel::imageCaption() const
{
    // Only the presence of the bookmark is checked here; the picture itself is not opened.
    const bool chosen = m_context.store.preferences().data(IslandBackgrounds::imageBookmarkKey).has_value();
    return text(chosen ? L("Imagem escolhida; escurecida o bastante para o texto ler bem.")
                       : L("Nenhuma imagem escolhida"));
}

void AppearancePaneModel::chooseSeason(int index)
{
    // The index comes from QML and may be -1 for no selection; anything out of range stores
    // nothing.
    if (index < 0 || index >= int(SeasonChoices::allCases.size())) return;
    m_context.store.preferences().set(SeasonLooks::choiceKey,
                                      std::string(SeasonChoices::rawValue(SeasonChoices::allCases[index])));
}

void AppearancePaneModel::chooseSize(int index)
{
    if (index < 0 || index >= int(IslandSizes::allCases.size())) return;
    m_context.store.preferences().set(IslandSizes::key,
                                      std::string(IslandSizes::rawValue(IslandSizes::allCases[index])));
}

void AppearancePaneModel::chooseBackground(int index)
{
    const auto options = IslandBackgrounds::options(BackgroundService::osMajor);
    if (index < 0 || index >= int(options.size())) return;
    // Stores the raw value rather than the index, so a list of different length on another system
    // version does not change what was chosen.
    m_context.store.preferences().set(IslandBackgrounds::storageKey,
                                      std::string(IslandBackgrounds::rawValue(options[std::size_t(index)])));
}

void AppearancePaneModel::chooseImage()
{
    // Calling an empty std::function would throw, so without a chooser the request does nothing.
    if (m_context.chooseImage) m_context.chooseImage();
}

}  // namespace skerrow
