#pragma once

#include "SkerrowKit/Support/RawValues.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

class Preferences;

enum class UsageGlanceStyle { aneis, anelComPorcentagem, barras, numero };
enum class UsageGlanceDisplay { usado, restante };
enum class UsageGlanceWindows { ambas, cincoHoras, semana, auto_ };
enum class UsageGlanceSource { auto_, claude, codex };
enum class UsageGlanceRenewal { oculta, relativa, absoluta };
enum class UsageGlanceColor { faixa, ritmo, neutra };
enum class UsageGlanceAlert { nunca, oitenta, noventaECinco };

/// The table of one usage-glance option: its preference key and its cases in order, each with its raw name and
/// its untranslated title.
template <typename Option>
struct UsageGlanceOption;

template <>
struct UsageGlanceOption<UsageGlanceStyle> {
    static constexpr std::string_view storageKey = "usageGlanceStyle";
    static constexpr std::array<RawCase<UsageGlanceStyle>, 4> cases = {{
        {UsageGlanceStyle::aneis, "aneis", "Anéis"},
        {UsageGlanceStyle::anelComPorcentagem, "anelComPorcentagem", "Anel e %"},
        {UsageGlanceStyle::barras, "barras", "Barras"},
        {UsageGlanceStyle::numero, "numero", "Números"},
    }};
};

template <>
struct UsageGlanceOption<UsageGlanceDisplay> {
    static constexpr std::string_view storageKey = "usageGlanceDisplay";
    static constexpr std::array<RawCase<UsageGlanceDisplay>, 2> cases = {{
        {UsageGlanceDisplay::usado, "usado", "Usado"},
        {UsageGlanceDisplay::restante, "restante", "Restante"},
    }};
};

template <>
struct UsageGlanceOption<UsageGlanceWindows> {
    static constexpr std::string_view storageKey = "usageGlanceWindows";
    static constexpr std::array<RawCase<UsageGlanceWindows>, 4> cases = {{
        {UsageGlanceWindows::ambas, "ambas", "Ambas"},
        {UsageGlanceWindows::cincoHoras, "cincoHoras", "5 h"},
        {UsageGlanceWindows::semana, "semana", "Semana"},
        {UsageGlanceWindows::auto_, "auto", "Auto"},
    }};
};

template <>
struct UsageGlanceOption<UsageGlanceSource> {
    static constexpr std::string_view storageKey = "usageGlanceSource";
    static constexpr std::array<RawCase<UsageGlanceSource>, 3> cases = {{
        {UsageGlanceSource::auto_, "auto", "Auto"},
        {UsageGlanceSource::claude, "claude", "Claude"},
        {UsageGlanceSource::codex, "codex", "Codex"},
    }};
};

template <>
struct UsageGlanceOption<UsageGlanceRenewal> {
    static constexpr std::string_view storageKey = "usageGlanceRenewal";
    static constexpr std::array<RawCase<UsageGlanceRenewal>, 3> cases = {{
        {UsageGlanceRenewal::oculta, "oculta", "Oculta"},
        {UsageGlanceRenewal::relativa, "relativa", "Relativa"},
        {UsageGlanceRenewal::absoluta, "absoluta", "Absoluta"},
    }};
};

template <>
struct UsageGlanceOption<UsageGlanceColor> {
    static constexpr std::string_view storageKey = "usageGlanceColor";
    static constexpr std::array<RawCase<UsageGlanceColor>, 3> cases = {{
        {UsageGlanceColor::faixa, "faixa", "Faixa"},
        {UsageGlanceColor::ritmo, "ritmo", "Ritmo"},
        {UsageGlanceColor::neutra, "neutra", "Neutra"},
    }};
};

template <>
struct UsageGlanceOption<UsageGlanceAlert> {
    static constexpr std::string_view storageKey = "usageGlanceAlert";
    static constexpr std::array<RawCase<UsageGlanceAlert>, 3> cases = {{
        {UsageGlanceAlert::nunca, "nunca", "Nunca"},
        {UsageGlanceAlert::oitenta, "80", "80 %"},
        {UsageGlanceAlert::noventaECinco, "95", "95 %"},
    }};
};

namespace UsageGlanceOptions {

template <typename Option>
constexpr std::string_view rawValue(Option option)
{
    return rowOf(UsageGlanceOption<Option>::cases, option).raw;
}

/// Exactly a raw name of the option; another letter case gives nothing.
template <typename Option>
constexpr std::optional<Option> fromRawValue(std::string_view raw)
{
    return caseNamed(UsageGlanceOption<Option>::cases, raw);
}

/// The localised title; "Claude", "Codex" and the two percentages are shown as they stand.
std::string title(UsageGlanceStyle option);
std::string title(UsageGlanceDisplay option);
std::string title(UsageGlanceWindows option);
std::string title(UsageGlanceSource option);
std::string title(UsageGlanceRenewal option);
std::string title(UsageGlanceColor option);
std::string title(UsageGlanceAlert option);

/// The used share at which an alert is raised; nothing for `nunca`.
std::optional<double> threshold(UsageGlanceAlert alert);

}  // namespace UsageGlanceOptions

/// How the closed island shows plan usage: the seven choices of the usage glance.
struct UsageGlanceSettings {
    UsageGlanceStyle style = UsageGlanceStyle::aneis;
    UsageGlanceDisplay display = UsageGlanceDisplay::usado;
    UsageGlanceWindows windows = UsageGlanceWindows::ambas;
    UsageGlanceSource source = UsageGlanceSource::auto_;
    UsageGlanceRenewal renewal = UsageGlanceRenewal::oculta;
    UsageGlanceColor color = UsageGlanceColor::faixa;
    UsageGlanceAlert alert = UsageGlanceAlert::oitenta;

    UsageGlanceSettings() = default;
    /// Each key on its own: a stored text that is exactly a raw name gives its case; anything else (nothing, another
    /// type, an unknown text) gives that setting's default.
    explicit UsageGlanceSettings(const Preferences& defaults);
    /// The preference keys of the seven choices, for whoever re-reads them on a change.
    static std::vector<std::string> keys();

    bool operator==(const UsageGlanceSettings&) const = default;
};

}  // namespace skerrow
