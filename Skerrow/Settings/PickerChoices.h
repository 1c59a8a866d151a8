#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <string>
#include <string_view>

namespace skerrow {

/// A picker's `choices` (the raw values stored) and `titles` (what is shown), in the order of `cases`.
template <typename Cases, typename RawOf, typename TitleOf>
QVariantMap pickerChoices(const Cases& cases, RawOf rawOf, TitleOf titleOf)
{
    QVariantList choices;
    QVariantList titles;
    for (const auto& value : cases) {
        const std::string_view raw = rawOf(value);
        choices.append(QString::fromUtf8(raw.data(), qsizetype(raw.size())));
        titles.append(QString::fromStdString(std::string(titleOf(value))));
    }
    return {{QStringLiteral("choices"), choices}, {QStringLiteral("titles"), titles}};
}

}  // namespace skerrow
