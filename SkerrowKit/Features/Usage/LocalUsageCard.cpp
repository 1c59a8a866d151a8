/*
 * Builds the cards for the current block and the week from one summary and the state of the scan.
 * The public method picks the tokens, output and caption of each span, and the helper chooses the
 * body to show, so both cards follow the same rules.
 */
#include "SkerrowKit/Features/Usage/LocalUsageCard.h"

#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {
namespace {

LocalUsageCard card(const std::string& title, const std::optional<UsageSummary>& summary, bool scanning, bool scanned,
                    std::optional<std::int64_t> tokens, std::int64_t output, std::optional<std::string> caption,
                    const std::string& idle)
{
    LocalUsageCard out;
    out.title = L(title);
    // Tested before the scan state, so a figure stays in view during a new scan. Zero tokens count
    // as no use.
    if (tokens && *tokens >= 1) {
        out.body = LocalUsageCard::Body::figure;
        out.figure = UsageSummary::compact(*tokens);
        out.output = L("%@ de saída", UsageSummary::compact(output));
        out.caption = std::move(caption);
    } else if (!summary && (scanning || !scanned)) {
        // Without a summary, noData is reached only when a scan is done and none is running.
        out.body = LocalUsageCard::Body::loading;
    } else if (!summary) {
        out.body = LocalUsageCard::Body::noData;
        out.text = L("Sem dados de uso ainda");
    } else {
        out.body = LocalUsageCard::Body::idle;
        out.text = L(idle);
    }
    return out;
}

}  // namespace

std::array<LocalUsageCard, 2> LocalUsageCard::cards(const std::optional<UsageSummary>& summary, bool scanning,
                                                    bool scanned, Date now)
{
    // A block without a start gives no tokens, so its card turns idle whatever blockTokens holds.
    const auto blockTokens = summary && summary->blockStart ? std::optional(summary->blockTokens) : std::nullopt;
    const auto blockCaption = summary && summary->blockEnd
                                  ? std::optional(resetLabel(*summary->blockEnd, now, ResetWording::resets))
                                  : std::nullopt;
    const auto weekTokens = summary ? std::optional(summary->weekTokens) : std::nullopt;
    // Titles and idle texts are passed as keys for the helper to put through L, while the captions
    // are already worded here.
    return {card("Sessão de 5 h (aprox.)", summary, scanning, scanned, blockTokens, summary ? summary->blockOutput : 0,
                 blockCaption, "Sem uso nas últimas 5 h"),
            card("Semana", summary, scanning, scanned, weekTokens, summary ? summary->weekOutput : 0,
                 L("últimos 7 dias"), "Sem uso nos últimos 7 dias")};
}

}  // namespace skerrow
