/*
 * Maps the offered durations to stay-awake modes and back, and words a mode for display. A timed
 * choice is stored as an end date plus a whole number of hours, and that number is what later
 * identifies the choice, because the end date depends on when it was picked. Functions that read a
 * mode normalise it against now first, so selection and text follow the same state.
 */
#include "SkerrowKit/Features/Shortcuts/AwakeChoice.h"

#include "SkerrowKit/Support/Localization.h"

#include <cmath>

namespace skerrow {

std::string AwakeChoices::title(AwakeChoice choice)
{
    // The seconds here must agree with those in mode, or a label would promise a different
    // duration from the one started.
    switch (choice) {
    case AwakeChoice::thirtyMinutes: return AwakeFormat::duration(1800);
    case AwakeChoice::oneHour: return AwakeFormat::duration(3600);
    case AwakeChoice::twoHours: return AwakeFormat::duration(7200);
    case AwakeChoice::untilOff: return L("Até eu desligar");
    }
    return {};
}

StayAwakeMode AwakeChoices::mode(AwakeChoice choice, Date now)
{
    switch (choice) {
    // Zero hours stands for the half hour; isSelected looks for the same 0, 1 and 2, so both
    // places change together.
    case AwakeChoice::thirtyMinutes: return StayAwakeMode::until(now + 1800, 0);
    case AwakeChoice::oneHour: return StayAwakeMode::until(now + 3600, 1);
    case AwakeChoice::twoHours: return StayAwakeMode::until(now + 7200, 2);
    case AwakeChoice::untilOff: return StayAwakeMode::forever_();
    }
    return StayAwakeMode::off();
}

bool AwakeChoices::isSelected(AwakeChoice choice, const StayAwakeMode& mode, Date now)
{
    const StayAwakeMode current = mode.normalized(now);
    const auto untilWith = [&](long long hours) {
        return current.kind == StayAwakeMode::Kind::until && current.hours == hours;
    };
    switch (choice) {
    case AwakeChoice::thirtyMinutes: return untilWith(0);
    case AwakeChoice::oneHour: return untilWith(1);
    case AwakeChoice::twoHours: return untilWith(2);
    case AwakeChoice::untilOff: return current.kind == StayAwakeMode::Kind::forever_;
    }
    return false;
}

StayAwakeMode AwakeChoices::toggled(AwakeChoice choice, const StayAwakeMode& mode, Date now)
{
    // The comparison ignores the end date, so tapping one hour again after 20 minutes switches off
    // instead of extending.
    return isSelected(choice, mode, now) ? StayAwakeMode::off() : AwakeChoices::mode(choice, now);
}

std::string AwakeFormat::duration(double seconds)
{
    // Rounding up keeps a countdown from showing less time than is left: 61 seconds read as 2 min,
    // 3541 as 60 minutes and so "1 h", 3900 as "1 h 05 min". Zero or negative input gives 1 min.
    const double minutes = std::max(1.0, std::ceil(seconds / 60));
    const auto m = static_cast<long long>(minutes);
    if (m < 60) return L("%d min", m);
    const long long h = m / 60;
    const long long r = m % 60;
    if (r == 0) return L("%d h", h);
    return L("%d h %02d min", h, r);
}

std::optional<double> AwakeFormat::remaining(const StayAwakeMode& mode, Date now)
{
    const StayAwakeMode current = mode.normalized(now);
    if (current.kind != StayAwakeMode::Kind::until) return std::nullopt;
    return current.end - now;
}

AwakeFormat::Lines AwakeFormat::lines(const StayAwakeMode& mode, Date now)
{
    const StayAwakeMode current = mode.normalized(now);
    switch (current.kind) {
    case StayAwakeMode::Kind::off: return {L("Desligado"), std::nullopt};
    case StayAwakeMode::Kind::whileAgent: return {L("Enquanto um agente trabalha"), std::nullopt};
    case StayAwakeMode::Kind::forever_: return {L("Acordado"), std::nullopt};
    // Left to the return below, the one case with a time to show as detail.
    case StayAwakeMode::Kind::until: break;
    }
    return {L("Acordado"), duration(current.end - now)};
}

std::string AwakeFormat::status(const StayAwakeMode& mode, Date now)
{
    const Lines text = lines(mode, now);
    if (!text.detail) return text.title;
    return L("%@ · %@", text.title, *text.detail);
}

}  // namespace skerrow
