/*
 * Converts the configuration between the JSON file, the struct and the texts stored in the
 * preferences. One table of fields drives parsing, writing, the schema text and the lists in error
 * messages, so each row carries its own reader and writer. Parsing looks for a duplicate key, then
 * unknown keys, then the version, and only after that assigns the fields found over the defaults.
 * A command-line change edits the JSON form and parses the result, so it meets the same checks as
 * a file. The table is constant and shared by all of these paths.
 */
#include "SkerrowKit/Config/SkerrowConfig.h"

#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Home/HomeWidgets.h"
#include "SkerrowKit/Island/TabLayout.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace skerrow {
namespace {

using Json = nlohmann::json;

/// One field of the file, in the order of the file.
struct Field {
    // Must also stand in `SkerrowConfig::validKeys`: `parse` checks a key against that array first
    // and rejects one that only the table knows.
    std::string_view name;
    std::string_view help;
    /// The raw names that messages and the schema list.
    std::vector<std::string_view> values;
    /// The raw names read as a case: the tab lists also take "agenda".
    std::vector<std::string_view> accepted;
    // Chooses `readList` or `readOne` in `parse`, and whether `setting` splits its text at commas.
    bool isList;
    /// Stores checked raw names (one for a one-text field) in the configuration.
    void (*assign)(SkerrowConfig&, const std::vector<std::string>&);
    // The counterpart of `assign`: what it returns must be readable by the same row, because
    // `setting` sends the output of `jsonObject` back through `parse`.
    Json (*value)(const SkerrowConfig&);
};

// The views end up in the static field table and live as long as the program, so `rawOf` must
// return text with static storage.
template <typename Cases, typename RawOf>
std::vector<std::string_view> rawNames(const Cases& cases, RawOf rawOf)
{
    std::vector<std::string_view> names;
    for (const auto& value : cases) names.push_back(rawOf(value));
    return names;
}

template <typename Option>
std::vector<std::string_view> optionNames()
{
    std::vector<std::string_view> names;
    for (const auto& row : UsageGlanceOption<Option>::cases) names.push_back(row.raw);
    return names;
}

// Dereferences each lookup unchecked, so the names must have passed `readList` first; an unknown
// name here would be undefined behaviour.
template <typename E, typename FromRaw>
std::vector<E> casesNamed(const std::vector<std::string>& raws, FromRaw fromRaw)
{
    std::vector<E> out;
    for (const auto& raw : raws) out.push_back(*fromRaw(raw));
    return out;
}

// Starts from an explicit array so that an empty vector is written as [] and not as null, which
// `readList` would reject.
template <typename E, typename RawOf>
Json namesOf(const std::vector<E>& values, RawOf rawOf)
{
    Json array = Json::array();
    for (const E value : values) array.push_back(std::string(rawOf(value)));
    return array;
}

// The member pointer is a template argument and not a captured value: only lambdas without
// captures convert to the plain function pointers that `Field` stores.
template <typename Option, Option UsageGlanceSettings::*member>
Field usageField(std::string_view name, std::string_view help)
{
    return Field{
        name,
        help,
        optionNames<Option>(),
        optionNames<Option>(),
        false,
        [](SkerrowConfig& config, const std::vector<std::string>& raws) {
            // `front` is there because `parse` wraps the single name from `readOne` in a vector of
            // one.
            config.usageGlance.*member = *UsageGlanceOptions::fromRawValue<Option>(raws.front());
        },
        [](const SkerrowConfig& config) {
            return Json(std::string(UsageGlanceOptions::rawValue(config.usageGlance.*member)));
        },
    };
}

// Built once, on the first call. The row order is the order of `describe` and also decides which
// of several faulty fields `parse` reports, since the first fault throws. The names must match
// `validKeys` without "version": a key found there but not here would pass the key check and then
// be ignored.
const std::vector<Field>& fields()
{
    static const std::vector<Field> table = [] {
        const auto tabNames = rawNames(IslandTabs::allCases, IslandTabs::rawValue);
        // This list decides which tab names are read, while `allCases` decides which are shown as
        // valid. A new tab belongs in both: if it were missing here, the default order that
        // `jsonObject` writes would contain a name that `parse` refuses.
        const std::array<IslandTab, 8> everyTab = {IslandTab::home,      IslandTab::agenda,   IslandTab::tray,
                                                   IslandTab::clipboard, IslandTab::sessions, IslandTab::usage,
                                                   IslandTab::timer,     IslandTab::shortcuts};
        const auto tabsRead = rawNames(everyTab, IslandTabs::rawValue);
        const auto widgetNames = rawNames(HomeWidgetInfo::allCases, HomeWidgetInfo::rawValue);
        const auto openNames = rawNames(OpenTabPreferences::allCases, OpenTabPreferences::rawValue);
        return std::vector<Field>{
            {"openTab", "Aba ao abrir a ilha", openNames, openNames, false,
             [](SkerrowConfig& config, const std::vector<std::string>& raws) {
                 config.openTab = *OpenTabPreferences::fromRawValue(raws.front());
             },
             [](const SkerrowConfig& config) {
                 return Json(std::string(OpenTabPreferences::rawValue(config.openTab)));
             }},
            {"tabOrder", "Ordem das abas (as que faltarem entram no fim)", tabNames, tabsRead, true,
             [](SkerrowConfig& config, const std::vector<std::string>& raws) {
                 config.tabOrder = casesNamed<IslandTab>(raws, IslandTabs::fromRawValue);
                 // Appends the missing tabs in the order of `allCases`, so a file that names a
                 // single tab puts it first and keeps the others behind it. An empty list
                 // therefore gives the default order.
                 for (const IslandTab tab : IslandTabs::allCases) {
                     if (std::find(config.tabOrder.begin(), config.tabOrder.end(), tab) == config.tabOrder.end()) {
                         config.tabOrder.push_back(tab);
                     }
                 }
             },
             [](const SkerrowConfig& config) { return namesOf(config.tabOrder, IslandTabs::rawValue); }},
            {"hiddenTabs", "Abas escondidas (não pode esconder todas)", tabNames, tabsRead, true,
             [](SkerrowConfig& config, const std::vector<std::string>& raws) {
                 config.hiddenTabs = casesNamed<IslandTab>(raws, IslandTabs::fromRawValue);
             },
             [](const SkerrowConfig& config) { return namesOf(config.hiddenTabs, IslandTabs::rawValue); }},
            {"homeWidgets", "Cartões do Início, ligados e na ordem; [] liga nenhum", widgetNames, widgetNames, true,
             [](SkerrowConfig& config, const std::vector<std::string>& raws) {
                 // An empty list replaces the default cards with none, whereas a file without the
                 // field never gets here and keeps the defaults.
                 config.homeWidgets = casesNamed<HomeWidget>(raws, HomeWidgetInfo::fromRawValue);
             },
             [](const SkerrowConfig& config) { return namesOf(config.homeWidgets, HomeWidgetInfo::rawValue); }},
            usageField<UsageGlanceStyle, &UsageGlanceSettings::style>("usageStyle", "Uso à vista: aparência"),
            usageField<UsageGlanceDisplay, &UsageGlanceSettings::display>("usageDisplay",
                                                                          "Uso à vista: mostrar usado ou restante"),
            usageField<UsageGlanceWindows, &UsageGlanceSettings::windows>("usageWindows", "Uso à vista: janelas"),
            usageField<UsageGlanceSource, &UsageGlanceSettings::source>("usageSource", "Uso à vista: fonte"),
            usageField<UsageGlanceRenewal, &UsageGlanceSettings::renewal>("usageRenewal",
                                                                          "Uso à vista: hora da renovação"),
            usageField<UsageGlanceColor, &UsageGlanceSettings::color>("usageColor", "Uso à vista: cor"),
            usageField<UsageGlanceAlert, &UsageGlanceSettings::alert>("usageAlert",
                                                                      "Uso à vista: aviso a partir de (%) ou nunca"),
        };
    }();
    return table;
}

// Gives null for "version" too, which is a valid key but has no row. The pointer stays valid
// because the table is static and never changes.
const Field* fieldNamed(std::string_view name)
{
    for (const auto& field : fields()) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

/// A key as a message shows it: its control characters written as the file's escapes, so none is lost.
std::string shownKey(std::string_view key)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : key) {
        // Where `char` is signed, a byte of a multi-byte UTF-8 character would be negative and
        // count as below 0x20; the cast keeps such characters as they are.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) shown += std::string("\\u00") + hex[byte >> 4] + hex[byte & 0xF];
        else shown += c;
    }
    return shown;
}

template <typename Names>
std::string joined(const Names& names, std::string_view separator)
{
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) text += separator;
        text += name;
    }
    return text;
}

/// The eleven field names: every valid key but "version".
std::string changeableKeys()
{
    // Skipping one element relies on "version" being the first entry of `validKeys`.
    return joined(std::vector<std::string_view>(SkerrowConfig::validKeys.begin() + 1, SkerrowConfig::validKeys.end()),
                  ", ");
}

bool isValidKey(std::string_view key)
{
    return std::find(SkerrowConfig::validKeys.begin(), SkerrowConfig::validKeys.end(), key) !=
           SkerrowConfig::validKeys.end();
}

/// A whole number, within the range a double holds exactly; nothing for fractions, huge values and non-numbers.
std::optional<std::int64_t> wholeNumber(const Json& value)
{
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        constexpr double limit = 9007199254740992.0;  // 2^53
        // Accepts 1.0 as 1 and refuses 1.5. The limit also keeps the cast below within the range
        // of the integer type; converting a larger double could be undefined.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) <= limit) {
            return static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

/// The most bytes of a value a message quotes: a value may be megabytes long.
constexpr std::size_t excerptBytes = 80;

/// The start of a text, cut at a character's start and ended with "…" when it is longer than `excerptBytes`.
std::string excerpt(std::string_view text)
{
    if (text.size() <= excerptBytes) return std::string(text);
    // Counts bytes, not characters. Continuation bytes look like 10xxxxxx, so the loop steps back
    // to a byte that starts a character. If a two-byte "ã" occupies bytes 79 and 80, the cut moves
    // from 80 to 79 and the letter is left out whole. The ellipsis comes on top of the limit.
    std::size_t end = excerptBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "…";
}

/// How a value is shown in a message: a text in double quotes, anything else as compact JSON; at most an
/// excerpt of either.
std::string description(const Json& value)
{
    // Takes the text by reference, so that a huge value is not copied just to quote its first
    // bytes.
    if (value.is_string()) return "\"" + excerpt(value.get_ref<const std::string&>()) + "\"";
    return excerpt(compactJSON(value));
}

bool isOneOf(const std::vector<std::string_view>& names, std::string_view raw)
{
    return std::find(names.begin(), names.end(), raw) != names.end();
}

// Returns the names in the order of the file. An empty array is valid and gives an empty list; the
// first bad or repeated item throws. As each item must be an accepted name and may occur once, the
// result is never longer than `field.accepted`.
std::vector<std::string> readList(const Field& field, const Json& value)
{
    const std::string valid = SkerrowConfig::validList(field.name);
    if (!value.is_array()) {
        throw ConfigError(L("Campo \"%@\" precisa ser uma lista de textos. Valores válidos: %@.", field.name, valid));
    }
    std::vector<std::string> items;
    for (const auto& item : value) {
        // The type test has to come first, because `get<std::string>()` on another JSON type
        // throws the library's own exception instead of a `ConfigError`.
        if (!item.is_string() || !isOneOf(field.accepted, item.get<std::string>())) {
            throw ConfigError(
                L("Campo \"%@\" tem item inválido: %@. Valores válidos: %@.", field.name, description(item), valid));
        }
        auto raw = item.get<std::string>();
        if (std::find(items.begin(), items.end(), raw) != items.end()) {
            throw ConfigError(L("Campo \"%@\" repete \"%@\". Cada valor entra uma vez.", field.name, raw));
        }
        items.push_back(std::move(raw));
    }
    return items;
}

// A whole number is turned into its decimal text before the lookup, so 80, 80.0 and "80" all name
// the same value. Fractions, booleans, null, arrays and objects leave `raw` empty and are reported
// as invalid.
std::string readOne(const Field& field, const Json& value)
{
    std::optional<std::string> raw;
    if (value.is_string()) raw = value.get<std::string>();
    else if (const auto number = wholeNumber(value)) raw = std::to_string(*number);
    if (!raw || !isOneOf(field.accepted, *raw)) {
        throw ConfigError(L("Campo \"%@\" inválido: %@. Valores válidos: %@.", field.name, description(value),
                            SkerrowConfig::validList(field.name)));
    }
    return *raw;
}

// Stricter than `readOne` about the type: the text "1" counts as invalid because `wholeNumber`
// reads numbers only, while 1.0 passes. A missing version and an unusable one share a message; a
// readable but different number gets its own.
void checkVersion(const Json& object)
{
    const auto found = object.find("version");
    const auto number = found != object.end() ? wholeNumber(*found) : std::nullopt;
    if (!number) throw ConfigError(L("Campo \"version\" ausente ou inválido. Use %ld.", SkerrowConfig::version));
    if (*number != SkerrowConfig::version) {
        throw ConfigError(
            L("Versão %ld não suportada. Este Brimlet lê só a versão %ld.", *number, SkerrowConfig::version));
    }
}

}  // namespace

// The other members take their initial values from the class definition; only the cards are asked
// from `HomeWidgets`.
SkerrowConfig::SkerrowConfig() : homeWidgets(HomeWidgets::all().enabled) {}

SkerrowConfig::SkerrowConfig(const Preferences& defaults)
    : openTab(OpenTabPreferences::fromStored(defaults.string(OpenTabPreferences::storageKey))), usageGlance(defaults)
{
    const TabLayout layout(defaults.string(TabLayout::orderKey), defaults.string(TabLayout::hiddenKey));
    tabOrder = layout.order;
    // Walks the order and not the hidden set, so `hiddenTabs` comes out in tab order, and a hidden
    // tab that is absent from the order is left out.
    for (const IslandTab tab : layout.order) {
        if (layout.hidden.count(tab)) hiddenTabs.push_back(tab);
    }
    homeWidgets = HomeWidgets::resolve(defaults.string(HomeWidgets::key), defaults.string(HomeGrid::key),
                                       defaults.boolean(HomeWidgets::customizedKey).value_or(false),
                                       IslandSizes::fromStored(defaults.string(IslandSizes::key)))
                      .enabled;
}

SkerrowConfig SkerrowConfig::parse(std::string_view bytes)
{
    const auto object = parseJSONObject(bytes);
    if (!object) throw ConfigError(L("O arquivo precisa ser um objeto JSON, como {\"version\": %ld}.", version));
    // Works on the raw bytes because a parsed object holds one value per key and no longer shows a
    // repetition. It comes after the parse since the scan does no syntax checking of its own.
    if (const auto key = duplicateTopLevelKey(bytes)) {
        throw ConfigError(L("Campo \"%@\" aparece mais de uma vez. Cada campo entra uma vez.", shownKey(*key)));
    }
    // Gathers all unknown keys before throwing, so one message names them together, sorted by the
    // form in which they are shown.
    std::vector<std::string> unknown;
    for (const auto& [key, value] : object->items()) {
        if (!isValidKey(key)) unknown.push_back(shownKey(key));
    }
    if (!unknown.empty()) {
        std::sort(unknown.begin(), unknown.end());
        throw ConfigError(
            L("Campo(s) desconhecido(s): %@. Campos válidos: %@.", joined(unknown, ", "), joined(validKeys, ", ")));
    }
    // Comes after the key check, so a file with both an unknown key and another version is told
    // about the key.
    checkVersion(*object);

    // Starts from the defaults, which is what lets a file leave out any field but the version.
    SkerrowConfig config;
    for (const auto& field : fields()) {
        const auto found = object->find(std::string(field.name));
        if (found == object->end()) continue;
        field.assign(config, field.isList ? readList(field, *found) : std::vector{readOne(field, *found)});
    }
    if (config.hiddenTabs.size() >= IslandTabs::allCases.size()) {
        throw ConfigError(L("Campo \"hiddenTabs\" esconde todas as abas. Deixe ao menos uma visível."));
    }
    return config;
}

SkerrowConfig SkerrowConfig::load(const std::string& url)
{
    // Resolved before reading, so an error message names the file a symbolic link leads to and not
    // the link.
    const std::string path = resolved(url);
    const FileRead file = readWholeFile(path);
    if (!file.exists) return SkerrowConfig();
    if (!file.readable) throw ConfigError(L("Não consegui ler %@.", lastPathComponent(path)));
    return parse(file.bytes);
}

// Writes every field, also those equal to their default, so `setting` can replace one of them and
// have the complete configuration checked.
nlohmann::json SkerrowConfig::jsonObject() const
{
    Json object = Json::object();
    object["version"] = version;
    for (const auto& field : fields()) object[std::string(field.name)] = field.value(*this);
    return object;
}

std::string SkerrowConfig::encoded() const { return prettyJSON(jsonObject()); }

std::map<std::string, std::string> SkerrowConfig::userDefaultsValues() const
{
    // Joins with a bare comma, the form passed to `TabLayout`; the ", " used elsewhere is for
    // messages.
    const auto names = [](const std::vector<IslandTab>& tabs) {
        std::vector<std::string_view> raws;
        for (const IslandTab tab : tabs) raws.push_back(IslandTabs::rawValue(tab));
        return joined(raws, ",");
    };
    // Goes through `TabLayout` so that the stored texts come from the same class that the
    // constructor from `Preferences` uses to read them.
    const TabLayout layout(names(tabOrder), names(hiddenTabs));
    return {
        {std::string(OpenTabPreferences::storageKey), std::string(OpenTabPreferences::rawValue(openTab))},
        {std::string(TabLayout::orderKey), layout.storedOrder()},
        {std::string(TabLayout::hiddenKey), layout.storedHidden()},
        {std::string(HomeWidgets::key), HomeWidgets(homeWidgets).stored()},
        {std::string(UsageGlanceOption<UsageGlanceStyle>::storageKey),
         std::string(UsageGlanceOptions::rawValue(usageGlance.style))},
        {std::string(UsageGlanceOption<UsageGlanceDisplay>::storageKey),
         std::string(UsageGlanceOptions::rawValue(usageGlance.display))},
        {std::string(UsageGlanceOption<UsageGlanceWindows>::storageKey),
         std::string(UsageGlanceOptions::rawValue(usageGlance.windows))},
        {std::string(UsageGlanceOption<UsageGlanceSource>::storageKey),
         std::string(UsageGlanceOptions::rawValue(usageGlance.source))},
        {std::string(UsageGlanceOption<UsageGlanceRenewal>::storageKey),
         std::string(UsageGlanceOptions::rawValue(usageGlance.renewal))},
        {std::string(UsageGlanceOption<UsageGlanceColor>::storageKey),
         std::string(UsageGlanceOptions::rawValue(usageGlance.color))},
        {std::string(UsageGlanceOption<UsageGlanceAlert>::storageKey),
         std::string(UsageGlanceOptions::rawValue(usageGlance.alert))},
    };
}

SkerrowConfig SkerrowConfig::setting(std::string_view key, std::string_view value) const
{
    const Field* field = key == "version" ? nullptr : fieldNamed(key);
    // "version" is refused with the same message as an unknown key, and the keys the message
    // offers leave it out.
    if (!field) throw ConfigError(L("Chave inválida: %@. Chaves que se alteram: %@.", key, changeableKeys()));

    Json object = jsonObject();
    const std::string text(TextUnits::trimmedASCII(value));
    Json& target = object[std::string(key)];
    // A JSON array is taken for either kind of field; for a one-text field `readOne` then rejects
    // it. Text that starts with a bracket but is not valid JSON falls through: for a list field
    // [a,b] is split into "[a" and "b]", and `readList` names the first as invalid.
    if (const auto array = text.starts_with('[') ? parseJSON(text) : std::nullopt; array && array->is_array()) {
        target = *array;
    } else if (field->isList) {
        target = Json::array();
        std::string_view rest = text;
        // Accepts "a, b,,c" as a, b and c, dropping the empty piece between the two commas. An
        // empty value never enters the loop and gives an empty list, which for `homeWidgets`
        // switches every card off.
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            const std::string_view piece = rest.substr(0, comma);
            // The last piece has no comma after it, and `npos + 1` wraps to 0, so without this
            // case `rest` would start over and the loop would never end.
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            if (!piece.empty()) target.emplace_back(TextUnits::trimmedASCII(piece));
        }
    } else {
        target = text;
    }
    // Checks the whole configuration and not only the changed field, so a change can also throw
    // for another field whose present value `parse` does not accept. This object itself is not
    // altered.
    return parse(compactJSON(object));
}

// Takes names, help, valid values and defaults from the table and a default configuration, so a
// new row appears here without further work.
std::string SkerrowConfig::describe()
{
    const Json defaults = SkerrowConfig().jsonObject();
    std::string text = "Skerrow config.json (version " + std::to_string(version) + ")";
    text += "\nObjeto JSON. \"version\" é obrigatório e deve ser " + std::to_string(version) +
            ". Campo ausente usa o padrão.";
    text += "\nSó aparência e layout; nada sensível.";
    for (const auto& field : fields()) {
        // `at` finds every name because `jsonObject` fills the defaults from the same table.
        text += "\n- " + std::string(field.name) + ": " + std::string(field.help) + ". " +
                (field.isList ? "lista de textos, cada um de" : "um de") + " [" + validList(field.name) +
                "]. Padrão: " + compactJSON(defaults.at(std::string(field.name)));
    }
    return text;
}

// Lists `values` and not `accepted`, so a name that is only read is not offered to the user.
// "version" gives an empty text as well.
std::string SkerrowConfig::validList(std::string_view key)
{
    const Field* field = fieldNamed(key);
    return field ? joined(field->values, ", ") : std::string();
}

// Scans the bytes once, tracking the nesting depth and stepping over strings as a whole, so
// brackets inside a text do not count. In {"a":{"a":1},"a":2} the inner key lies at depth 2 and is
// ignored, and the second outer one is returned. Expects bytes that have already parsed as JSON.
std::optional<std::string> SkerrowConfig::duplicateTopLevelKey(std::string_view bytes)
{
    int depth = 0;
    std::set<std::string> seen;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c == '{' || c == '[') ++depth;
        else if (c == '}' || c == ']') --depth;
        if (c != '"') {
            ++at;
            continue;
        }
        std::string key;
        ++at;
        for (;;) {
            if (at >= bytes.size()) return std::nullopt;  // an unterminated string
            if (bytes[at] == '"') break;
            // Takes the backslash here and the character after it on the next line, so an escaped
            // quote does not end the string. The escape is kept for the decoding below.
            if (bytes[at] == '\\' && at + 1 < bytes.size()) key += bytes[at++];
            key += bytes[at++];
        }
        ++at;
        std::size_t ahead = at;
        while (ahead < bytes.size() && std::string_view(" \t\n\r").find(bytes[ahead]) != std::string_view::npos) {
            ++ahead;
        }
        // Depth 1 is directly inside the outer object. Texts used as values are found there too,
        // but only a key is followed by a colon, possibly after white space.
        if (depth == 1 && ahead < bytes.size() && bytes[ahead] == ':') {
            // Compared as the JSON reader reads them: "open\u0054ab" is "openTab" written another way.
            const Json unescaped = Json::parse("\"" + key + "\"", nullptr, false);
            // A key that cannot be decoded gives no string, since the parse is told not to throw,
            // and is then compared as it was written.
            std::string decoded = TextUnits::utf8(
                TextUnits::scalars(unescaped.is_string() ? unescaped.get_ref<const std::string&>() : key));
            if (!seen.insert(decoded).second) return decoded;
        }
    }
    return std::nullopt;
}

}  // namespace skerrow
