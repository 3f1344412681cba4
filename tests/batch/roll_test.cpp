// Whom the batch serves: the groups the selection window offers, those asked for by
// name, and the places that hold a surname.

#include <gtest/gtest.h>

#include "batch/roll.h"
#include "generator/numbering.h"
#include "roster_editor/cursanto_.h"
#include "tests/support/test_support.h"

namespace orv::batch {
namespace {

using test::cp;

class Roll : public ::testing::Test {
protected:
    void SetUp() override {
        for (int g = 1; g <= 6; ++g) {
            cursanto_::Roster[g - 1].nazv.assign(std::to_string(250 + g));
            for (int p = 1; p <= 30; ++p)
                cursanto_::Roster[g - 1].fam[p - 1].assign(cp("Курсант " + std::to_string(p)));
        }
    }
    static void free(int g, int p) {
        cursanto_::Roster[g - 1].fam[p - 1].assign(cursanto_::EmptySlotMarker());
    }
    static std::vector<std::uint8_t> places(const std::vector<Cadet>& cadets) {
        std::vector<std::uint8_t> result;
        for (const Cadet& cadet : cadets) result.push_back(cadet.place);
        return result;
    }
};

TEST_F(Roll, OfferedGroupsEndBeforeTheFirstAbsentOne) {
    numbering::ScanOccupancy();
    EXPECT_EQ(OfferedGroups(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    free(4, 1);  // group 4 absent: 5 and 6 are not offered either
    numbering::ScanOccupancy();
    EXPECT_EQ(OfferedGroups(), (std::vector<std::uint8_t>{1, 2, 3}));
    free(1, 1);  // none present: the window still lists group 1
    numbering::ScanOccupancy();
    EXPECT_EQ(OfferedGroups(), (std::vector<std::uint8_t>{1}));
}

TEST_F(Roll, GroupsAreChosenByNameAndUnknownOnesNamed) {
    free(4, 1);
    numbering::ScanOccupancy();
    std::vector<std::string> unknown;
    EXPECT_EQ(SelectGroups({"253", "251", "253"}, unknown), (std::vector<std::uint8_t>{1, 3}));
    EXPECT_TRUE(unknown.empty());
    EXPECT_EQ(SelectGroups({}, unknown), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(SelectGroups({"252", "255", "999"}, unknown), (std::vector<std::uint8_t>{2}));
    EXPECT_EQ(unknown, (std::vector<std::string>{"255", "999"}));
}

TEST_F(Roll, PlacesListedWithASurnameAreServed) {
    // Listed up to place 20, the last occupied; free and empty places are skipped.
    for (int p = 21; p <= 30; ++p) free(2, p);
    free(2, 5);
    cursanto_::Roster[1].fam[6].assign("");
    cursanto_::Roster[1].fam[7].assign(cp("Пустышкин П.П. "));  // not the marker
    numbering::ScanOccupancy();
    std::vector<std::uint8_t> expected;
    for (std::uint8_t p = 1; p <= 20; ++p) {
        if (p != 5 && p != 7)
            expected.push_back(p);
    }
    const std::vector<Cadet> cadets = CadetsOf(2);
    EXPECT_EQ(places(cadets), expected);
    EXPECT_EQ(cadets[0].group, 2);
    EXPECT_EQ(cadets[5].surname, cp("Пустышкин П.П. "));
}

}  // namespace
}  // namespace orv::batch
