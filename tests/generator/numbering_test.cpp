/*
 * Checks the arithmetic that ties a cadet number from 1 to 180 to a group of 6 and a place of 30,
 * and the scan that tells which roster places are taken. The selection variables and
 * cursanto_::Roster are globals that outlive a test, so the tests here set the entries they rely
 * on first. ScanOccupancy must run after the roster is filled, because GroupPresent and GroupCount
 * are read as its results.
 */
#include "generator/numbering.h"

#include <gtest/gtest.h>

#include <functional>

#include "roster_editor/cursanto_.h"
#include "roster_editor/text_fam.h"
#include "roster_editor/text_fam_unit.h"
#include "tests/support/test_support.h"

namespace orv::numbering {
namespace {

TEST(SetCadetNumber, DerivesGroupAndPlace) {
    struct Case {
        int n, group, place;
    };
    // The rows sit on the group borders, where a plain division by 30 goes wrong. For 60 the group
    // is (60 - 1) / 30 + 1 = 2 and the place (60 - 1) % 30 + 1 = 30, not group 3 with place 0.
    const Case cases[] = {{1, 1, 1},    {2, 1, 2},   {29, 1, 29},  {30, 1, 30},
                          {31, 2, 1},   {60, 2, 30}, {61, 3, 1},   {75, 3, 15},
                          {150, 5, 30}, {151, 6, 1}, {179, 6, 29}, {180, 6, 30}};
    for (const Case& c : cases) {
        SetCadetNumber(static_cast<std::uint8_t>(c.n));
        EXPECT_EQ(GetCadetNumber(), c.n);
        EXPECT_EQ(SelectedCadetNumber, c.n);
        EXPECT_EQ(SelectedGroup, c.group) << c.n;
        EXPECT_EQ(SelectedPlace, c.place) << c.n;
    }
}

// Goes through all 180 pairs, so no two can share a number. Group 3, place 15 gives 2 * 30 + 15 =
// 75 and must come back as 3 and 15.
TEST(SetCadetNumber, GivesBackTheGroupAndPlaceTheNumberWasFormedFrom) {
    for (int g = 1; g <= 6; ++g) {
        for (int p = 1; p <= 30; ++p) {
            const auto n = CadetNumber(static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(p));
            ASSERT_EQ(n, (g - 1) * 30 + p);
            SetCadetNumber(n);
            ASSERT_EQ(SelectedGroup, g);
            ASSERT_EQ(SelectedPlace, p);
        }
    }
}

TEST(DeriveGroupAndPlace, OverwritesWhateverTheSelectionHeld) {
    SetCadetNumber(75);
    // Group 1 and place 9 would be number 9, which contradicts the 75 still selected; the number
    // has to win.
    SelectedGroup = 1;
    SelectedPlace = 9;
    DeriveGroupAndPlace();
    EXPECT_EQ(SelectedGroup, 3);
    EXPECT_EQ(SelectedPlace, 15);
}

std::string marker() {
    return cursanto_::EmptySlotMarker();
}

// A slot is free only when its text equals the marker exactly. An empty text, a trailing space, a
// shortened marker or one changed byte makes it occupied.
TEST(SlotOccupied, OnlyTheExactMarkerIsFree) {
    const std::pair<std::string, bool> cases[] = {
        {marker(), false},
        {"", true},
        {marker() + " ", true},
        {marker().substr(0, 13), true},
        {"Pustyshkin", true},
        {std::string(marker()).replace(10, 1, "\xC0"), true},  // another first initial
    };
    for (const auto& [surname, occupied] : cases) {
        // The roster arrays count from 0 while SlotOccupied counts from 1, so [2] and [4] are
        // group 3, place 5.
        cursanto_::Roster[2].fam[4].assign(surname);
        EXPECT_EQ(SlotOccupied(3, 5), occupied) << surname.size();
    }
}

TEST(ScanOccupancy, PresenceFollowsPlaceOneAndCountTheLastOccupiedPlace) {
    struct Case {
        const char* what;
        std::function<bool(int)> occupied;  // by place
        int present, count;
    };
    // The count is the highest occupied place from 2 to 30, and 30 when all of those are free.
    // That is why "all free" and "only place 1" both give 30, while "only place 2" gives 2. Gaps
    // below the last occupied place don't lower it: 1 to 12 and 20 gives 20.
    const Case cases[] = {
        {"all free", [](int) { return false; }, 0, 30},
        {"only place 1", [](int p) { return p == 1; }, 1, 30},
        {"all occupied", [](int) { return true; }, 1, 30},
        {"place 1 free, 2 to 5 occupied", [](int p) { return p >= 2 && p <= 5; }, 0, 5},
        {"1 to 12 and 20", [](int p) { return p <= 12 || p == 20; }, 1, 20},
        {"only place 2", [](int p) { return p == 2; }, 0, 2},
        {"only place 30", [](int p) { return p == 30; }, 0, 30},
        {"1 to 29", [](int p) { return p <= 29; }, 1, 29},
    };
    int g = 0;
    for (const Case& c : cases) {
        // Each case moves to the next group and wraps after 6, so the eight cases use groups 1 to
        // 6, then 1 and 2.
        g = g % 6 + 1;
        // The other groups hold a cadet everywhere.
        for (auto& group : cursanto_::Roster) {
            for (auto& place : group.fam) place.assign("Ivanov");
        }
        for (int p = 1; p <= 30; ++p) {
            cursanto_::Roster[g - 1].fam[p - 1].assign(c.occupied(p) ? "Petrov" : marker());
        }
        ScanOccupancy();
        for (std::uint8_t group = 1; group <= 6; ++group) {
            // The untouched groups must keep presence 1 and count 30, which shows that one group's
            // places don't leak into another's result. The unary plus makes the message print the
            // group as a number, not as a character.
            EXPECT_EQ(GroupPresent(group), group == g ? c.present : 1) << c.what << " " << +group;
            EXPECT_EQ(GroupCount(group), group == g ? c.count : 30) << c.what << " " << +group;
        }
    }
}

TEST(ScanOccupancy, EmptyTextsCountAsOccupied) {
    // Places 22 to 30 get an empty text, not the marker, so the count must reach 30 and not stop
    // at 21.
    for (int p = 1; p <= 30; ++p) cursanto_::Roster[0].fam[p - 1].assign(p <= 21 ? "Sidorov" : "");
    ScanOccupancy();
    EXPECT_EQ(GroupPresent(1), 1);
    EXPECT_EQ(GroupCount(1), 30);
}

TEST(ScanOccupancy, DepartmentRosterOccupiesEveryPlace) {
    // The roster shipped in installation/roster, laid into the working roster.
    const auto tables =
        text_fam_unit::parseUnit(test::readFile(ORVENDA_DEFAULT_ROSTER_UNIT), "text_fam.pas");
    for (int g = 0; g < 6; ++g) {
        cursanto_::Roster[g].nazv.assign(tables.names[g]);
        for (int p = 0; p < 30; ++p) cursanto_::Roster[g].fam[p].assign(tables.surnames[g][p]);
    }
    ScanOccupancy();
    for (std::uint8_t g = 1; g <= 6; ++g) {
        EXPECT_EQ(GroupPresent(g), 1) << +g;
        EXPECT_EQ(GroupCount(g), 30) << +g;
    }
}

TEST(GeneratorRoster, StartsFromTheBuiltInRoster) {
    // Clearing the roster first makes sure that the names compared below come from StartBuiltIn
    // and not from an earlier test.
    cursanto_::Roster = {};
    cursanto_::StartBuiltIn();
    for (std::uint8_t g = 1; g <= 6; ++g) {
        EXPECT_EQ(GroupName(g), text_fam::RIO5[g - 1].str());
        for (std::uint8_t p = 1; p <= 30; ++p) {
            EXPECT_EQ(Surname(g, p), text_fam::RIO4[g - 1][p - 1].str());
        }
    }
}

}  // namespace
}  // namespace orv::numbering
