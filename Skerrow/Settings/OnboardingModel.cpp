#include "Skerrow/Settings/OnboardingModel.h"

#include "SkerrowKit/Support/Preferences.h"

namespace skerrow {
namespace {
constexpr std::string_view seenKey = "onboardingSeen";
}

OnboardingModel::OnboardingModel(CalendarService& calendar, SessionsService& sessions, Preferences& defaults,
                                 QObject* parent)
    : QObject(parent), m_calendar(calendar), m_sessions(sessions), m_defaults(defaults)
{
    progress.seen = m_defaults.boolean(seenKey).value_or(false);
}

bool OnboardingModel::shouldOpenOnLaunch()
{
    if (!progress.seen) return true;
    save();
    return false;
}

void OnboardingModel::save() { m_defaults.set(seenKey, progress.seen); }

void OnboardingModel::shown()
{
    progress.seen = true;
    save();
}

}  // namespace skerrow
