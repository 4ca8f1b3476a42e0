// The master load's own sections of settings_ingame.xml: the hand, the order
// tables and orders, the food-upgrade stations and the single food makers
// with their button layouts.
#include "game/settings/SettingsXml.h"
#include "game/settings/TXML_params.h"

#include "framework/xml/XMLParser.h"

namespace Quill {

using namespace SettingsXml;
using namespace std::string_view_literals;

namespace {

sPoint Offset(const XMLElement& e) {
    return Point(e, L"dx", L"dy");
}

// Both Upgrade_cost elements that need a label and a button position go through here; the one in
// the Articles section is a plain x and y point and is read without it.
sCostLabel CostLabel(const XMLElement& e) {
    return IntRecord<sCostLabel>(e, L"value_c_x", L"value_c_y", L"bttn_x", L"bttn_y");
}

} // namespace

// Single values are overwritten, so the last matching element wins, while the lists grow at their
// end in file order. Nothing here empties those lists, so they have to be empty beforehand if
// their indexes are to start at 0.
void TXML_params::LoadOwnSections() {
    // Every rule of a section is its own test: an element that passes two
    // (an "Article_Zone_" is also an "Article_") is read by both.
    WalkIngame("Load", [&](const XMLElement& e) {
        const std::wstring& name = e.value;
        // Sections are compared as whole paths, so elements of a nested section such as
        // Articles/Stars do not fall into the Articles branch and need a branch of their own.
        if (e.section == L"Settings/InGame/Person"sv) {
            if (name == L"Hand"sv)
                handFoodsNum = Int(e, L"Foods_num");
        } else if (e.section == L"Settings/InGame/Articles"sv) {
            // The double match shifts indexes: Article_1, Article_2, Article_Zone_1 in that order
            // give three entries here and one in articleZones. The articles must therefore stand
            // before the zones to keep the first indexes.
            if (Contains(name, L"Article_"sv))
                articlePlaces.push_back(Place(e));
            if (Contains(name, L"Article_Zone_"sv))
                articleZones.push_back(Zone(e));
            if (name == L"FoodLine"sv) {
                // One height serves the whole line and is stored with its first end; the second
                // entry carries -1 in its place. With x1 10, x2 200 and y 50 the list gets (10,
                // 50) and (200, -1).
                const int32_t y = Int(e, L"y");
                foodLine.push_back({Int(e, L"x1"), y});
                foodLine.push_back({Int(e, L"x2"), -1});
            }
            if (name == L"Upgrade_cost"sv)
                articleUpgradeCost = Point(e, L"x", L"y");
            if (name == L"Food"sv)
                AppendPoints(e, "c_x_%d", "c_y_%d", 4, articleFoodCells);
            if (name == L"Foods_Cost"sv) {
                AppendPoints(e, "x_%d", "y_%d", 4, foodsCostPoints);
                AppendPoints(e, "value_x_%d", "value_y_%d", 4, foodsCostValuePoints);
            }
            if (name == L"Food_box"sv)
                foodBoxOffset = Offset(e);
            if (name == L"TurnList"sv)
                AppendPoints(e, "x%d", "y%d", 3, turnList);
        } else if (e.section == L"Settings/InGame/Client_Articles"sv) {
            if (Contains(name, L"Client_Article_"sv))
                clientArticlePlaces.push_back(Place(e));
            if (name == L"Orders"sv)
                ordersBalloon = Point(e, L"balloon_x", L"balloon_y");
            if (name == L"Thinking"sv)
                thinking = Point(e, L"x", L"y");
            if (name == L"Thinking_menu_book"sv) {
                ReadXY(e, L"x", L"y", thinkingMenuBook.x, thinkingMenuBook.y);
                thinkingMenuBook.delay = Int(e, L"delay");
            }
            if (name == L"Burger_Food"sv) {
                ReadXY(e, L"x_1", L"y_1", burgerFood.x_1, burgerFood.y_1);
                ReadXY(e, L"xs_1", L"ys_1", burgerFood.xs_1, burgerFood.ys_1);
            }
            // Orders of one or two foods have a second set of positions under xs and ys; those of
            // three and four have a single set.
            if (name == L"Simple_Food_num_1"sv) {
                AppendPoints(e, "x_%d", "y_%d", 1, simpleFood1Points);
                AppendPoints(e, "xs_%d", "ys_%d", 1, simpleFood1SmallPoints);
            }
            if (name == L"Simple_Food_num_2"sv) {
                AppendPoints(e, "x_%d", "y_%d", 2, simpleFood2Points);
                AppendPoints(e, "xs_%d", "ys_%d", 2, simpleFood2SmallPoints);
            }
            if (name == L"Simple_Food_num_3"sv)
                AppendPoints(e, "x_%d", "y_%d", 3, simpleFood3Points);
            if (name == L"Simple_Food_num_4"sv)
                AppendPoints(e, "x_%d", "y_%d", 4, simpleFood4Points);
        } else if (e.section == L"Settings/InGame/Articles/Stars"sv) {
            if (Contains(name, L"Star_"sv)) {
                // The two lists are filled together, so one index gives both values of a star. The
                // index comes from file order, not from the number in the name.
                starNums.push_back(Int(e, L"Num"));
                starIncs.push_back(Int(e, L"Inc"));
            }
        } else if (e.section == L"Settings/InGame/FoodsUpgrades"sv) {
            // Receives each element of the section, whatever its name, before the name tests below
            // look at the same element.
            ReadDeviceRows(e, kFoodUpgradeRows);
            if (name == L"Upgrade_cost"sv)
                foodsUpgradeCost = CostLabel(e);
            if (name == L"Food"sv)
                foodsUpgradeFood = Point(e, L"c_x", L"c_y");
            if (name == L"Scale"sv)
                foodsUpgradeScale = Offset(e);
            if (name == L"Flare"sv)
                foodsUpgradeFlare = Offset(e);
        } else if (e.section == L"Settings/InGame/SimpleFoodMakers"sv) {
            ReadDeviceRows(e, kSingleMakerRows);
            if (name == L"Upgrade_cost"sv)
                simpleMakerCost = CostLabel(e);
            if (name == L"Food"sv)
                AppendPoints(e, "c_x_%d", "c_y_%d", 3, simpleMakerFoodCells);
            // The number in the element's name picks the list: "Food_3_2" goes to entry 2 of this
            // array, simpleMakerFoodPics3.
            std::vector<sPicRect>* foodPics[] = {&simpleMakerFoodPics1, &simpleMakerFoodPics2, &simpleMakerFoodPics3,
                                                 &simpleMakerFoodPics4, &simpleMakerFoodPics5};
            for (int n = 1; n <= 5; ++n) {
                // The closing underscore matters: without it "Food_1" would also match a name like
                // "Food_12_1", and the picture would land in the wrong list.
                if (Contains(name, Numbered("Food_%d_", n).c_str())) {
                    sPicRect rect = PicRect(e);
                    rect.picS_x = Int(e, L"picS_x");
                    rect.picS_wid = Int(e, L"picS_wid");
                    foodPics[n - 1]->push_back(rect);
                }
            }
            if (name == L"Scale"sv)
                AppendPoints(e, "dx_%d", "dy_%d", 3, simpleMakerScales);
            if (name == L"Flare"sv)
                simpleMakerFlare = Offset(e);
        }
        // Stands outside the chain because the button sections have paths that no branch above
        // matches; the method itself turns away elements of other sections.
        ReadButtonSection(e);
    });
}

// The button sections of the makers, "SimpleFoodMaker_buttons_1" to "_9":
// the number only admits the section; each complete run of Button_1 to
// Button_3 appends one list of three to the two lists of lists, in file
// order.
void TXML_params::ReadButtonSection(const XMLElement& e) {
    const std::wstring prefix = L"Settings/InGame/SimpleFoodMakers/SimpleFoodMaker_buttons_";
    // Exactly one character may follow the prefix, so a section ending in "_12" is refused here.
    // The length test also comes first so that the last character taken below is the one after the
    // prefix.
    if (e.section.size() != prefix.size() + 1 || e.section.compare(0, prefix.size(), prefix) != 0)
        return;
    const wchar_t number = e.section.back();
    if (number < L'1' || number > L'9')
        return;
    const sPoint point = Point(e, L"x", L"y");
    const sPicRect pic = PicRect(e);
    if (e.value == L"Button_1"sv) {
        // Elements arrive one per call, so the run is gathered in members that outlast the call.
        // Clearing them here drops whatever an unfinished run left behind.
        buttonPointsScratch.clear();
        buttonPointsScratch.push_back(point);
        buttonPicsScratch.clear();
        buttonPicsScratch.push_back(pic);
    } else if (e.value == L"Button_2"sv) {
        buttonPointsScratch.push_back(point);
        buttonPicsScratch.push_back(pic);
    } else if (e.value == L"Button_3"sv) {
        // Points and pictures are pushed in pairs, so the same index means the same button in both
        // lists. The finished run is copied out, and the working lists stay filled until the next
        // Button_1.
        buttonPointsScratch.push_back(point);
        simpleMakerButtonPoints.push_back(buttonPointsScratch);
        buttonPicsScratch.push_back(pic);
        simpleMakerButtonPics.push_back(buttonPicsScratch);
    }
}

} // namespace Quill
