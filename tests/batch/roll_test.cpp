// Whom the batch serves: the groups the selection window offers, those asked for by
// name, and the places that hold a surname.

#include <gtest/gtest.h>

#include "batch/roll.h"

#include <algorithm>
#include <set>

#include "generator/assignment_files.h"
#include "generator/numbering.h"
#include "roster_editor/cursanto_.h"
#include "tests/support/test_support.h"

namespace orv::batch {
namespace {

using test::cp;

// Every case starts from a full roster, six named groups with a surname in all thirty places, and
// then takes away or changes what it is about. The roster is a global, so SetUp writes each name
// and surname again before each case. The cases change it directly and then run
// numbering::ScanOccupancy, because the groups offered and the places listed follow from that
// scan.
class Roll : public ::testing::Test {
protected:
    void SetUp() override {
        for (int g = 1; g <= 6; ++g) {
            // Groups and places count from 1 and the arrays from 0, so group 1 is Roster[0] and
            // gets the name "251", group 6 is Roster[5] and gets "256".
            cursanto_::Roster[g - 1].nazv.assign(std::to_string(250 + g));
            for (int p = 1; p <= 30; ++p)
                cursanto_::Roster[g - 1].fam[p - 1].assign(cp("Курсант " + std::to_string(p)));
        }
    }
    // Writes the marker of a free place, which is not the same as an empty surname. A case has to
    // scan again afterwards for the change to count.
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
    // Freeing place 1 alone makes the whole group absent, although places 2 to 30 still hold
    // surnames.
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
    // The result is in group order and without repeats, whatever the order of the request: 253,
    // 251, 253 gives 1, 3.
    EXPECT_EQ(SelectGroups({"253", "251", "253"}, unknown), (std::vector<std::uint8_t>{1, 3}));
    EXPECT_TRUE(unknown.empty());
    // An empty request means every offered group, not none.
    EXPECT_EQ(SelectGroups({}, unknown), (std::vector<std::uint8_t>{1, 2, 3}));
    // Group 5 is in the roster under the name "255", but it lies behind the absent group 4, so it
    // is reported just like "999", which no group has.
    EXPECT_EQ(SelectGroups({"252", "255", "999"}, unknown), (std::vector<std::uint8_t>{2}));
    EXPECT_EQ(unknown, (std::vector<std::string>{"255", "999"}));
    // By number, 1 to 6, where no offered group has that name; only offered ones.
    unknown.clear();
    // "1" and "251" both lead to group 1, which is still chosen once.
    EXPECT_EQ(SelectGroups({"3", "251", "1"}, unknown), (std::vector<std::uint8_t>{1, 3}));
    // 5 is a valid number of a group that is not offered; 0 and 7 lie outside 1 to 6.
    EXPECT_EQ(SelectGroups({"5", "0", "7"}, unknown), (std::vector<std::uint8_t>{}));
    EXPECT_EQ(unknown, (std::vector<std::string>{"5", "0", "7"}));
    // No scan follows, so names are compared as they stand at the call. Group 1 must not be added
    // by its number as well.
    cursanto_::Roster[2].nazv.assign("1");  // group 3 named "1": the name comes first
    unknown.clear();
    EXPECT_EQ(SelectGroups({"1"}, unknown), (std::vector<std::uint8_t>{3}));
}

TEST_F(Roll, PlacesListedWithASurnameAreServed) {
    // Listed up to place 20, the last occupied; free and empty places are skipped.
    for (int p = 21; p <= 30; ++p) free(2, p);
    free(2, 5);
    // Index 6 is place 7, left empty without the marker; index 7 is place 8, whose surname must be
    // served with its trailing blank.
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
    // With 5 and 7 skipped the places run 1, 2, 3, 4, 6, 8, so index 5 is place 8.
    EXPECT_EQ(cadets[5].surname, cp("Пустышкин П.П. "));
}

TEST_F(Roll, EachDocumentGetsAFileOfItsOwn) {
    cursanto_::Roster[0].fam[0].assign(cp("Иванов"));
    cursanto_::Roster[0].fam[4].assign(cp("Иванов"));
    cursanto_::Roster[0].fam[6].assign(cp("Иван?в"));  // "Иван_в" once made safe
    cursanto_::Roster[0].fam[7].assign(cp("Иван_в"));
    cursanto_::Roster[0].fam[9].assign(cp("Общее Задание"));  // the common document's name
    cursanto_::Roster[1].nazv.assign("251");                  // two groups, one folder
    cursanto_::Roster[1].fam[0].assign(cp("Иванов"));
    numbering::ScanOccupancy();
    std::vector<Cadet> cadets = CadetsOf(1);
    for (Cadet& cadet : CadetsOf(2)) cadets.push_back(cadet);
    // Both groups are planned in one call, since a clash between them shows only when their files
    // are compared together.
    PlanFiles(cadets);
    // The pair asked for must be in the list, as the result of the search is dereferenced
    // directly.
    const auto find = [&](int g, int p) -> const Cadet& {
        return *std::find_if(cadets.begin(), cadets.end(),
                             [&](const Cadet& c) { return c.group == g && c.place == p; });
    };
    EXPECT_FALSE(find(1, 1).renamed);
    EXPECT_EQ(find(1, 1).file, assignment_files::IndividualFile(1, 1));
    EXPECT_TRUE(find(1, 5).renamed);
    EXPECT_EQ(find(1, 5).file, assignment_files::OutputRoot() + "\\251\\" + cp("Иванов (5).doc"));
    EXPECT_EQ(find(1, 5).sharesWithPlace, 1);
    EXPECT_FALSE(find(1, 7).renamed);
    EXPECT_TRUE(find(1, 8).renamed);
    EXPECT_EQ(find(1, 8).sharesWithPlace, 7);
    EXPECT_TRUE(find(1, 10).renamed);
    // Place 0 says that the name clashes with no cadet's file but with the common document's.
    EXPECT_EQ(find(1, 10).sharesWithPlace, 0);
    EXPECT_TRUE(find(2, 1).renamed);
    EXPECT_EQ(find(2, 1).sharesWithGroup, 1);
    EXPECT_EQ(find(2, 1).file, assignment_files::OutputRoot() + "\\251\\" + cp("Иванов (1).doc"));
    std::set<std::string> files;
    for (const Cadet& cadet : cadets) files.insert(cadet.file);
    // A set drops repeats, so equal sizes mean that no two cadets share a path.
    EXPECT_EQ(files.size(), cadets.size());
}

}  // namespace
}  // namespace orv::batch
