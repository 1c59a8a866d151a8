/*
 * Turns one transcript line into a usage record, or into nothing when the line does not qualify.
 * The parser pushes its events into a handler that follows just the path from the root object
 * through the message to its usage, and stops the parse when a text member, the message or the
 * usage has the wrong kind. What the handler gathered is then checked, the timestamp becomes
 * seconds since 1970 in UTC, and the identifying texts are joined and hashed. Dates try a strict
 * UTC form first and fall back to one that also knows zone offsets; both share the same field and
 * fraction readers.
 */
#include "SkerrowKit/Features/Usage/UsageRecord.h"

#include "SkerrowKit/Support/JsonEvents.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace skerrow {
namespace {

// The caller must make sure that from + count lies within the text, since the index is not checked
// here. On failure value holds whatever was read up to the bad character.
bool digitsAt(std::string_view text, std::size_t from, std::size_t count, int& value)
{
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

/// Days from 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    // The year is counted from March, so a leap day falls at its end and shifts no other month.
    // 1970-01-01 becomes year 1969: era 4, year 369 of the era, day 306 of that year, and 4 *
    // 146097 + 135080 - 719468 = 0.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    // Integer division truncates toward zero, so a negative year is lowered by 399 first to round
    // down. January of year 0 gives y = -1, era -1 and yoe 399, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

/// "YYYY-MM-DDTHH:MM:SS" at the start of the text, with the ranges of an internet date-time.
std::optional<Fields> dateAndTime(std::string_view text)
{
    // Covers the fixed indexes and digit reads below. Whatever follows the 19th character is left
    // for the caller to judge.
    if (text.size() < 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
    Fields f;
    if (!digitsAt(text, 0, 4, f.year) || !digitsAt(text, 5, 2, f.month) || !digitsAt(text, 8, 2, f.day) ||
        !digitsAt(text, 11, 2, f.hour) || !digitsAt(text, 14, 2, f.minute) || !digitsAt(text, 17, 2, f.second)) {
        return std::nullopt;
    }
    // A second of 60 is let through for leap seconds and counts the same as second 0 of the next
    // minute.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 60) {
        return std::nullopt;
    }
    return f;
}

double secondsOf(const Fields& f)
{
    return static_cast<double>(daysFromCivil(f.year, f.month, f.day)) * 86400.0 + f.hour * 3600.0 + f.minute * 60.0 +
           f.second;
}

/// Digits after the decimal point, summed with falling factors; nothing when there are none or a non-digit.
std::optional<double> fraction(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    double value = 0, factor = 0.1;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // "25" adds 2 * 0.1 and 5 * 0.01, giving 0.25.
        value += (c - '0') * factor;
        factor /= 10;
    }
    return value;
}

/// The ISO 8601 internet date-time: a fraction exactly when `withFraction`, then "Z" or "+HH:MM"/"-HH:MM".
std::optional<Date> internetDateTime(std::string_view text, bool withFraction)
{
    const auto fields = dateAndTime(text);
    if (!fields) return std::nullopt;
    std::size_t at = 19;
    double seconds = secondsOf(*fields);
    if (withFraction) {
        if (at >= text.size() || text[at] != '.') return std::nullopt;
        std::size_t end = at + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        const auto part = fraction(text.substr(at + 1, end - at - 1));
        if (!part) return std::nullopt;
        seconds += *part;
        at = end;
    }
    const std::string_view zone = text.substr(at);
    if (zone == "Z") return Date{seconds};
    int hours = 0, minutes = 0;
    // The size is tested first so that the indexes after it stay in range. The zone is all the
    // remaining text, so a dot when no fraction was asked for, or anything trailing, fails here.
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || !digitsAt(zone, 1, 2, hours) ||
        !digitsAt(zone, 4, 2, minutes) || hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    const double offset = hours * 3600.0 + minutes * 60.0;
    // The fields are local time, so an offset ahead of UTC is taken away: 12:00 at +02:00 is 10:00
    // UTC.
    return Date{zone[0] == '+' ? seconds - offset : seconds + offset};
}

/// A token count as it is stored: a whole number from 0 to the cap as it stands, a finite fraction in that range
/// truncated, anything else 0.
std::int64_t countOf(double number)
{
    // NaN would slip past both comparisons, and casting a double outside the integer's range is
    // undefined, so all tests come before the cast. 12.9 becomes 12.
    if (!std::isfinite(number) || number < 0 || number > static_cast<double>(UsageRecord::maxCount)) return 0;
    return static_cast<std::int64_t>(number);
}

/// Reads the few members of a transcript line as its events pass, without building the line's value: the message
/// content, often large tool output, is never kept. A later duplicate member replaces an earlier one, as it would
/// in a decoded object.
class LineEvents : public JsonEvents {
public:
    // The values index counts, so their order and number must fit that array.
    enum class Count { input, output, cacheCreation, cacheRead };

    std::optional<std::string> type, timestamp, uuid, requestId, messageID;
    bool hasMessage = false;
    bool hasUsage = false;
    std::int64_t counts[4] = {0, 0, 0, 0};

    bool null() override { return scalar(Kind::null); }
    bool boolean(bool) override { return scalar(Kind::other); }
    bool number_integer(number_integer_t value) override
    {
        return number(value >= 0 && value <= UsageRecord::maxCount ? value : 0);
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        // Compared while still unsigned, so a value above the signed range cannot turn negative
        // before it is refused.
        return number(value <= static_cast<number_unsigned_t>(UsageRecord::maxCount) ? static_cast<std::int64_t>(value)
                                                                                     : 0);
    }
    bool number_float(number_float_t value, const string_t&) override { return number(countOf(value)); }
    bool string(string_t& value) override
    {
        // Only a text or id member has a target; a string given for a count, for example, goes to
        // scalar and leaves that count at 0.
        if (m_skip > 0 || !m_target) return scalar(Kind::other);
        *m_target = std::move(value);
        m_target = nullptr;
        m_slot = Slot::none;
        return true;
    }
    bool binary(binary_t&) override { return scalar(Kind::other); }
    bool key(string_t& name) override
    {
        if (m_skip > 0) return true;
        // Cleared at each followed key, so the value of a member not matched below finds no slot
        // and is passed over.
        m_slot = Slot::none;
        m_target = nullptr;
        if (m_depth == 1) {
            if (name == "type") target(Slot::text, type);
            else if (name == "timestamp") target(Slot::text, timestamp);
            else if (name == "uuid") target(Slot::text, uuid);
            else if (name == "requestId") target(Slot::text, requestId);
            else if (name == "message") m_slot = Slot::message;
        } else if (m_depth == 2 && m_inMessage) {
            if (name == "id") target(Slot::id, messageID);
            else if (name == "usage") m_slot = Slot::usage;
        } else if (m_depth == 3 && m_inUsage) {
            if (name == "input_tokens") countSlot(Count::input);
            else if (name == "output_tokens") countSlot(Count::output);
            else if (name == "cache_creation_input_tokens") countSlot(Count::cacheCreation);
            else if (name == "cache_read_input_tokens") countSlot(Count::cacheRead);
        }
        return true;
    }
    bool start_object(std::size_t) override
    {
        // Inside a skipped value only the nesting is counted; m_depth stays put until m_skip is
        // back at 0.
        if (m_skip > 0) return ++m_skip, true;
        if (m_depth == 0) return ++m_depth, true;
        switch (m_slot) {
        case Slot::message:
            // A second message replaces the first as a whole. Without these resets, the usage of
            // the first would be credited to a later message that has none.
            hasMessage = true;
            hasUsage = false;
            messageID.reset();
            resetCounts();
            m_inMessage = true;
            break;
        case Slot::usage:
            hasUsage = true;
            resetCounts();
            m_inUsage = true;
            break;
        case Slot::none: return ++m_skip, true;
        default: return wrongType();
        }
        m_slot = Slot::none;
        ++m_depth;
        return true;
    }
    bool end_object() override
    {
        if (m_skip > 0) return --m_skip, true;
        --m_depth;
        // m_depth has already dropped here, so 1 means the message just closed and 2 means its
        // usage did.
        if (m_depth == 1) m_inMessage = false;
        if (m_depth == 2) m_inUsage = false;
        return true;
    }
    bool start_array(std::size_t) override
    {
        if (m_skip > 0) return ++m_skip, true;
        if (m_depth == 0) return false;
        if (m_slot == Slot::none) return ++m_skip, true;
        return wrongType();
    }
    bool end_array() override
    {
        // Arrays never raise m_depth; one that was accepted at its start was counted in m_skip.
        if (m_skip > 0) --m_skip;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class Slot { none, text, id, message, usage, count };
    enum class Kind { null, other };

    void target(Slot slot, std::optional<std::string>& field)
    {
        m_slot = slot;
        m_target = &field;
        // Emptied at the key already, so a later duplicate that is null leaves the member absent
        // instead of keeping the earlier text.
        field.reset();
    }
    void countSlot(Count which)
    {
        m_slot = Slot::count;
        m_count = static_cast<int>(which);
        counts[m_count] = 0;
    }
    void resetCounts()
    {
        for (auto& count : counts) count = 0;
    }
    /// A value of the wrong kind: a text member or the message or usage otherwise typed rejects the line, a
    /// message id or a count only counts as absent.
    bool wrongType()
    {
        const Slot slot = std::exchange(m_slot, Slot::none);
        m_target = nullptr;
        // Raising m_skip lets the rest of this object or array pass unread while the parse goes
        // on; returning false would give up the line.
        if (slot == Slot::id) return ++m_skip, true;
        if (slot == Slot::count) return ++m_skip, true;
        return false;
    }
    bool scalar(Kind kind)
    {
        if (m_skip > 0) return true;
        if (m_depth == 0) return false;
        const Slot slot = std::exchange(m_slot, Slot::none);
        m_target = nullptr;
        if (kind == Kind::null) {
            // A null undoes an earlier duplicate, yet the line can still qualify if a proper
            // message or usage follows.
            if (slot == Slot::message) hasMessage = false, hasUsage = false;
            if (slot == Slot::usage) hasUsage = false;
            return true;
        }
        // A numeric timestamp rejects the line, while a numeric message id merely leaves the id
        // absent.
        return slot == Slot::none || slot == Slot::id || slot == Slot::count;
    }
    bool number(std::int64_t value)
    {
        if (m_skip > 0) return true;
        if (m_depth == 0) return false;
        if (m_slot == Slot::count) {
            counts[m_count] = value;
            m_slot = Slot::none;
            return true;
        }
        return scalar(Kind::other);
    }

    // Open objects being followed: 1 in the root, 2 in the message, 3 in its usage.
    int m_depth = 0;
    // Open objects and arrays of a value being passed over; nothing is stored while this is above
    // 0.
    int m_skip = 0;
    bool m_inMessage = false;
    bool m_inUsage = false;
    Slot m_slot = Slot::none;
    // Points at one of the text members above from its key until its value arrives.
    std::optional<std::string>* m_target = nullptr;
    int m_count = 0;
};

}  // namespace

UsageRecord::UsageRecord(std::string_view keyText, Date timestamp, std::int64_t input, std::int64_t output,
                         std::int64_t cacheCreation, std::int64_t cacheRead)
    : key(keyHash(keyText)),
      timestamp(timestamp),
      input(input),
      output(output),
      cacheCreation(cacheCreation),
      cacheRead(cacheRead)
{
}

std::uint64_t UsageRecord::keyHash(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would change the hash
        // where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::optional<UsageRecord> UsageRecord::parse(std::string_view line)
{
    LineEvents events;
    if (!parseJSONEvents(line, events)) return std::nullopt;
    // The byte search that picks lines can also match inside nested values, so the type is tested
    // here on the root's own member.
    if (events.type != "assistant" || !events.hasMessage || !events.hasUsage || !events.timestamp) return std::nullopt;
    const auto date = parseDate(*events.timestamp);
    if (!date) return std::nullopt;
    const std::string& identity = events.messageID ? *events.messageID : events.uuid ? *events.uuid : *events.timestamp;
    std::string keyText;
    keyText.reserve(identity.size() + 1 + (events.requestId ? events.requestId->size() : 0));
    keyText += identity;
    // The bar is added even without a request id and keeps the parts distinct: "ab" with "c" and
    // "a" with "bc" give different texts.
    keyText += '|';
    if (events.requestId) keyText += *events.requestId;
    using Count = LineEvents::Count;
    const auto count = [&](Count which) { return events.counts[static_cast<int>(which)]; };
    return UsageRecord(keyText, *date, count(Count::input), count(Count::output), count(Count::cacheCreation),
                       count(Count::cacheRead));
}

std::optional<Date> UsageRecord::fastUTC(std::string_view text)
{
    if (text.size() < 20 || text.back() != 'Z') return std::nullopt;
    const auto fields = dateAndTime(text);
    if (!fields) return std::nullopt;
    double part = 0;
    // With 20 characters the Z follows the seconds directly; 21 would leave room for a dot but no
    // digit.
    if (text.size() == 21) return std::nullopt;
    if (text.size() >= 22) {
        if (text[19] != '.') return std::nullopt;
        // Leaves out the 20 characters through the dot and the final Z, so a text of 24 characters
        // has 3 fraction digits.
        const auto digits = fraction(text.substr(20, text.size() - 21));
        if (!digits) return std::nullopt;
        part = *digits;
    }
    return Date{secondsOf(*fields) + part};
}

std::optional<Date> UsageRecord::parseDate(std::string_view text)
{
    if (auto date = fastUTC(text)) return date;
    // A fraction is required by this try and refused by the next, so offset times need both.
    if (auto date = internetDateTime(text, true)) return date;
    return internetDateTime(text, false);
}

}  // namespace skerrow
