// The kitchen registry: the managers it makes and what the kitchen offers
// to customers choosing their orders.
#include "game/devices/Device_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Quill::Device_manager;
using Values = std::vector<int32_t>;

// A kitchen manager whose shown devices offer the given values.
class Kitchen : public Device_manager {
public:
    // The kind goes into the inherited type field, so one class can stand in for a manager of
    // whichever type a query looks for.
    Kitchen(int32_t kind, Values shown) : mShown(std::move(shown)) { type = kind; }

protected:
    // Appends without clearing, since a query passes the same list through several managers;
    // dropping repeats is left to the query, which is why mShown may hold them.
    void AppendShownValues(Values& values) const override { values.insert(values.end(), mShown.begin(), mShown.end()); }

private:
    Values mShown;
};

TEST(Device_manager, MakesOneManagerPerTypeInCreationOrder) {
    Device_manager root;
    // Out of numeric order on purpose, so that a registry sorted by type would fail the checks
    // below.
    const int32_t types[] = {2, 0, 1};
    std::vector<std::unique_ptr<Device_manager>> made;
    for (int32_t type : types)
        made.emplace_back(root.CreateManager(type));
    ASSERT_EQ(root.GetManagers().size(), 3u);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(root.GetManagers()[i], made[i].get());
        EXPECT_EQ(made[i]->GetType(), types[i]);
    }
    // The call hands back a manager that made already owns, so the result is compared raw;
    // wrapping it in a second unique_ptr would delete it twice.
    EXPECT_EQ(root.CreateManager(7), made.back().get()) << "no such type: the last one made";
    EXPECT_EQ(root.GetManagers().size(), 3u);
    Device_manager empty;
    // With nothing made yet there is no last manager to fall back on, so the result is null.
    EXPECT_EQ(empty.CreateManager(-1), nullptr);
}

TEST(Device_manager, QueriesMergeTheShownDevicesOfEveryManagerOfTheirType) {
    Kitchen stovesLeft(Device_manager::kStoves, {2, 0, 2});
    Kitchen stations(Device_manager::kFoodUpgrades, {0, 2});
    Kitchen stovesRight(Device_manager::kStoves, {0, 5});
    Kitchen makers(Device_manager::kSingleFoodMakers, {});
    Device_manager root;
    EXPECT_TRUE(root.GetStoveFoods().empty()) << "no stove manager";
    root.managers = {&stovesLeft, &stations, &stovesRight, &makers};
    // Joined in manager order, {2, 0, 2} and {0, 5} give 2, 0, 2, 0, 5; keeping the first of each
    // value leaves 2, 0, 5.
    EXPECT_EQ(root.GetStoveFoods(), (Values{2, 0, 5}));
    EXPECT_EQ(root.GetBoughtFoodUpgrades(), (Values{0, 2}));
    EXPECT_TRUE(root.GetSingleFoods().empty());
}

} // namespace
