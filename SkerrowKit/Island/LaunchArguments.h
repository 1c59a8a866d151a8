#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Agents/AgentMood.h"
#include "SkerrowKit/Island/IslandTab.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The options the program is started with, for demonstrations and screenshots. Each option counts at its first
/// occurrence only and takes the next argument as its value; a missing or bad value leaves the option without
/// effect. Everything else is set aside.
struct LaunchArguments {
    /// One option as `--help` lists it: its name, the name of its value (empty for a flag) and what it does.
    struct Option {
        std::string_view name;
        std::string_view value;
        std::string_view help;
    };
    static constexpr std::string_view demoFlag = "--demo";
    static constexpr std::string_view editFlag = "--editar-inicio";
    static constexpr std::string_view welcomeFlag = "--boas-vindas";
    static constexpr std::string_view openOption = "--abrir";
    static constexpr std::string_view cycleOption = "--abrir-fechar";
    static constexpr std::string_view moodOption = "--carinha";
    static constexpr std::array<Option, 6> options = {{
        {openOption, "aba", "abre a ilha nessa aba um segundo depois de iniciar"},
        {cycleOption, "n", "abre e fecha a ilha n vezes"},
        {moodOption, "humor", "mostra a carinha de um agente nesse humor"},
        {editFlag, "", "começa com o Início em modo de edição"},
        {welcomeFlag, "", "abre a janela de boas-vindas"},
        {demoFlag, "", "não copia os dados do Skerrow, o nome antigo do programa"},
    }};

    /// "--demo": nothing carried over from the program's earlier name.
    bool demo = false;
    /// "--editar-inicio": Home starts in edit mode.
    bool editHome = false;
    /// "--boas-vindas": the onboarding window opens a second after launch.
    bool welcome = false;
    /// "--abrir" and a tab's raw name; "agenda" gives Home.
    std::optional<IslandTab> openTab;
    /// "--abrir-fechar" and a decimal count above 0.
    std::optional<int> openCloseCount;
    /// "--carinha" and a mood's raw name.
    std::optional<AgentMood> mood;
    /// The arguments that are URLs (they begin with a scheme and a colon), in order; the program opens them.
    std::vector<std::string> urls;
    /// The arguments that had no effect, in order: unknown ones, repeated options and bad values.
    std::vector<std::string> setAside;

    /// `arguments` starts with the program path, which is skipped.
    static LaunchArguments parse(const std::vector<std::string>& arguments);

    /// The agents activity that "--carinha" shows for a mood.
    static ActivityItem moodActivity(AgentMood mood);

    bool operator==(const LaunchArguments&) const = default;
};

}  // namespace skerrow
