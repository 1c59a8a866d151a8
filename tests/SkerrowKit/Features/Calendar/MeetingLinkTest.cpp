/*
 * Checks how a meeting link is picked out of free text: the texts are searched in the order given,
 * and the first web link whose host belongs to a known provider wins. One test feeds the search
 * directly, the other goes through an event and so fixes which field is read first.
 */
#include "SkerrowKit/Features/Calendar/MeetingLink.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(MeetingLink, theFirstLinkOfAKnownHostInTheEarliestText)
{
    using Texts = std::vector<std::optional<std::string>>;
    // Hosts match in either letter case and only at a dot, so acme.zoom.us is Zoom and notzoom.us
    // is nothing. The URL comes back as written, except that a closing full stop or bracket is
    // left out and a link without a scheme gains http.
    const struct {
        const char* name;
        Texts texts;  // URL field, location, notes
        std::optional<MeetingLink> link;
    } cases[] = {
        {"the URL field before the notes",
         {"https://zoom.us/j/123", std::nullopt, "ou https://teams.microsoft.com/l/meetup-join/x"},
         MeetingLink{"https://zoom.us/j/123", "Zoom"}},
        {"a room, then a link in the notes",
         {std::nullopt, "Sala 3", "Entre em https://meet.google.com/abc-defg-hij."},
         MeetingLink{"https://meet.google.com/abc-defg-hij", "Meet"}},
        {"a company sub-domain",
         {"https://acme.zoom.us/j/9", std::nullopt, std::nullopt},
         MeetingLink{"https://acme.zoom.us/j/9", "Zoom"}},
        {"same letters without the dot", {"https://notzoom.us/j/9", std::nullopt, std::nullopt}, std::nullopt},
        {"an upper-case host",
         {std::nullopt, std::nullopt, "https://MEET.Google.com/x"},
         MeetingLink{"https://MEET.Google.com/x", "Meet"}},
        {"an upper-case scheme", {std::nullopt, std::nullopt, "HTTPS://meet.google.com/x"}, std::nullopt},
        {"other schemes are skipped, the search goes on",
         {"zoommtg://zoom.us/join?confno=1", "mailto:sala@zoom.us", "(https://acme.webex.com/meet/ana)"},
         MeetingLink{"https://acme.webex.com/meet/ana", "Webex"}},
        {"written without a scheme",
         {std::nullopt, "teams.live.com/meet/93, sala 2", std::nullopt},
         MeetingLink{"http://teams.live.com/meet/93", "Teams"}},
        {"the first of two in reading order",
         {std::nullopt, std::nullopt, "https://zoom.com/j/1 ou https://meet.google.com/y"},
         MeetingLink{"https://zoom.com/j/1", "Zoom"}},
        {"unknown hosts only", {"https://example.com/x", "", "veja https://meet.example.org"}, std::nullopt},
        {"nothing", {std::nullopt, std::nullopt, std::nullopt}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto link = MeetingLink::find(c.texts);
        // The dash stands for no link, so an unexpected hit or miss shows up as a plain string
        // difference instead of reading an empty optional.
        EXPECT_EQ(link ? link->url : "-", c.link ? c.link->url : "-");
        EXPECT_EQ(link ? link->provider : "-", c.link ? c.link->provider : "-");
    }
}

TEST(MeetingLink, anEventIsReadInTheOrderOfItsFields)
{
    CalendarEvent event;
    // The fields are filled from the last read to the first, so each new one must displace the
    // link found before it.
    event.notes = "https://meet.google.com/notes";
    event.location = "https://zoom.us/j/location";
    EXPECT_EQ(MeetingLink::of(event)->url, "https://zoom.us/j/location");
    event.url = "https://teams.microsoft.com/url";
    EXPECT_EQ(MeetingLink::of(event)->provider, "Teams");
    EXPECT_FALSE(MeetingLink::of(CalendarEvent{}));
}
