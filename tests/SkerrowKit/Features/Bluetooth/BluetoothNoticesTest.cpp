/*
 * Checks how connection events of Bluetooth devices become notices, and how a device's kind,
 * symbol and name are worked out. Events are recorded with their time and wait until the device
 * has been quiet for a second; a caller asks for the next due time and then collects what has
 * settled. Time is passed in, so no test has to wait. Names and kinds already seen are remembered
 * by address and fill gaps in later events.
 */
#include "SkerrowKit/Features/Bluetooth/BluetoothNotices.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

using Kind = Bluetooth::Kind;
const Date start{1700000000};

BluetoothEvent event(std::string address, std::string name, Kind kind, bool connected)
{
    return {.address = std::move(address), .name = std::move(name), .kind = kind, .connected = connected};
}

}  // namespace

// Minor bits count only under major class 5, where 0x10 marks a keyboard and 0x20 a pointer; with
// both set, as in 0x30, the keyboard wins. In a whole class the major part is bits 8 to 12 and the
// minor part bits 2 to 7, so 0x002580 gives 5 and 0x20, a mouse.
TEST(Bluetooth, kindFromTheClassOfDevice)
{
    struct Row {
        std::uint32_t major, minor;
        Kind kind;
    };
    const Row rows[] = {
        {5, 0x30, Kind::keyboard}, {5, 0x10, Kind::keyboard}, {5, 0x20, Kind::mouse}, {5, 0x08, Kind::other},
        {4, 0x00, Kind::audio},    {4, 0x3F, Kind::audio},    {1, 0x20, Kind::other}, {0, 0, Kind::other},
    };
    for (const auto& row : rows) EXPECT_EQ(Bluetooth::kind(row.major, row.minor), row.kind) << row.major << row.minor;
    // Whole classes as BlueZ gives them: a pointing peripheral, a headset, a phone, none.
    EXPECT_EQ(Bluetooth::kindOfClass(0x002580), Kind::mouse);
    EXPECT_EQ(Bluetooth::kindOfClass(0x240404), Kind::audio);
    EXPECT_EQ(Bluetooth::kindOfClass(0x5a020c), Kind::other);
    EXPECT_EQ(Bluetooth::kindOfClass(0), Kind::other);
    // With all bits set the major part is 31, which matches no known kind.
    EXPECT_EQ(Bluetooth::kindOfClass(0xFFFFFFFF), Kind::other);
}

// A known name wins over the kind, in upper or lower case, even when the kind says mouse. The
// longer names must be tried before the short one they contain, or they would get its symbol.
TEST(Bluetooth, symbolByNameThenByKind)
{
    struct Row {
        const char* name;
        Kind kind;
        const char* symbol;
    };
    const Row rows[] = {
        {"AirPods Max de Ana", Kind::other, "airpodsmax"},
        {"AIRPODS MAX", Kind::audio, "airpodsmax"},
        {"AirPods Pro", Kind::audio, "airpodspro"},
        {"airpods", Kind::mouse, "airpods"},
        {"Beats Studio", Kind::other, "beats.headphones"},
        {"", Kind::audio, "headphones"},
        {"Teclado", Kind::keyboard, "keyboard"},
        {"Magic Mouse", Kind::mouse, "computermouse"},
        {"Relógio", Kind::other, "dot.radiowaves.left.and.right"},
    };
    for (const auto& row : rows) EXPECT_EQ(Bluetooth::symbol(row.name, row.kind), row.symbol) << row.name;
}

// Control characters become spaces and the ends are trimmed, so a name made only of them ends up
// empty. The direction override is dropped too, as it could reverse the text shown after it. A
// long name is cut to the limit with the ellipsis counted in.
TEST(Bluetooth, namesAreOneTrimmedLine)
{
    EXPECT_EQ(Bluetooth::cleanName("  Fone\nda\tAna\x1b[31m "), "Fone da Ana [31m");
    EXPECT_EQ(Bluetooth::cleanName("\x01\x02\x7f"), "");
    EXPECT_EQ(Bluetooth::cleanName("\u202eevil"), "evil");
    EXPECT_EQ(Bluetooth::cleanName(std::string(500, 'a')), std::string(Bluetooth::nameLimit - 1, 'a') + "…");
}

TEST(BluetoothNotices, eachDeviceSettlesOnItsLastEvent)
{
    BluetoothNotices notices;
    EXPECT_FALSE(notices.nextDue());
    EXPECT_TRUE(notices.due(start).empty());

    // The second event replaces the first and restarts the second of waiting: 0.5 + 1 = 1.5. At
    // 1.25 the first would have been due, yet nothing comes. The notice then lasts four seconds
    // from when it is collected, until 5.5.
    notices.record(event("AA", "Fone", Kind::audio, true), start);
    notices.record(event("AA", "Fone", Kind::audio, false), start + 0.5);
    EXPECT_EQ(notices.nextDue(), start + 1.5);
    EXPECT_TRUE(notices.due(start + 1.25).empty());
    const auto items = notices.due(start + 1.5);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], ActivityItem("bt-AA", ActivityKind::device, "Fone", "Desconectado", "headphones",
                                     ActivityTone::neutral, start + 5.5));
    EXPECT_FALSE(notices.nextDue());
}

// Order follows the event times, not the order of recording: the mouse was recorded last but is
// due first, at 1.
TEST(BluetoothNotices, devicesThatChangeTogetherComeInTheirOrder)
{
    BluetoothNotices notices;
    notices.record(event("BB", "Teclado", Kind::keyboard, true), start + 0.25);
    notices.record(event("AA", "Magic Mouse", Kind::mouse, true), start);
    EXPECT_EQ(notices.nextDue(), start + 1);
    auto items = notices.due(start + 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "bt-AA");
    EXPECT_EQ(items[0].detail, "Conectado");
    EXPECT_EQ(items[0].tone, ActivityTone::accent);

    notices.record(event("CC", "", Kind::other, true), start + 0.5);
    // The keyboard fell due at 1.25 and the nameless device at 1.5, so a late call returns both in
    // that order.
    items = notices.due(start + 2);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "bt-BB");
    EXPECT_EQ(items[0].symbol, "keyboard");
    EXPECT_EQ(items[1].title, "Dispositivo");
    EXPECT_EQ(items[1].symbol, "dot.radiowaves.left.and.right");
}

TEST(BluetoothNotices, anEventWithoutNameTakesTheKnownOne)
{
    BluetoothNotices notices;
    notices.record(event("AA", "Magic Mouse", Kind::mouse, true), start);
    // The result is not needed, but the call clears the pending event, so the name below has to
    // come from what is remembered after delivery.
    notices.due(start + 2);
    // Both gaps are filled here: the empty name and the unspecific kind.
    notices.record(event("AA", "", Kind::other, false), start + 10);
    auto items = notices.due(start + 11);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "Magic Mouse");
    EXPECT_EQ(items[0].symbol, "computermouse");

    // A more specific kind of the event wins over the known one.
    notices.record(event("AA", "", Kind::keyboard, true), start + 20);
    items = notices.due(start + 21);
    EXPECT_EQ(items[0].symbol, "keyboard");
}
