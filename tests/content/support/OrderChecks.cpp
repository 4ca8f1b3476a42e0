// What the order counter reads: its pictures by fixed path, sized to the
// grids the game cuts them into, and its settings in the ranges it needs.
#include "content/support/ContentChecks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace contentcheck {

namespace {

const std::string kFile = "data/properties/settings_ingame.xml";

std::string Num(int n) {
    return std::to_string(n);
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool Has(const Element& e, const std::string& attribute) {
    return e.attributes.count(attribute) != 0;
}

// The picture exists and splits into cols x rows equal cels.
void NeedGrid(Problems& problems, const std::string& path, long cols, long rows) {
    long width, height;
    PictureSize(path + ".png", &width, &height);
    if (width == 0 || height == 0)
        problems.push_back(path + ".png: missing or broken");
    else if (width % cols != 0 || height % rows != 0)
        problems.push_back(path + ".png: not a grid of " + Num(int(cols)) + " x " + Num(int(rows)) + " cels");
}

void CheckPictures(Problems& problems) {
    for (int t = 1; t <= 4; ++t)
        for (int v = 0; v <= 1; ++v)
            NeedPicture(problems, "data/articles/order_table" + Num(t) + "_" + Num(v));
    for (const char* path :
         {"data/articles/order_table_left", "data/articles/order_table_center", "data/articles/order_table_right",
          "data/articles/cost_ico", "data/articles/tick", "data/articles/super_menu", "data/clients/order_bg_1",
          "data/game_bonuses/article/active", "data/game_bonuses/article/inactive", "data/game_bonuses/scale_bg",
          "data/game_bonuses/drop", "data/game_bonuses/hot"})
        NeedPicture(problems, path);
    for (const char* box : {"other_b", "other_t", "special_b", "special_t"})
        NeedGrid(problems, std::string("data/articles/") + box, 4, 2);
    NeedGrid(problems, "data/clients/menu", 4, 4);
    // The order bubble and what it shows stand whole in their pictures.
    CheckCelEdges(problems, "data/clients/order_bg_1.png", 1, 1);
    CheckCelEdges(problems, "data/clients/menu.png", 4, 4);
    for (int stage = 1; stage <= 8; ++stage)
        NeedPicture(problems, "data/stage_" + Num(stage) + "/client_article_0");
    // The bar's fill is cut from (1, 2) at 60 x 8.
    long width, height;
    PictureSize("data/game_bonuses/scale.png", &width, &height);
    if (width < 61 || height < 10)
        problems.push_back("data/game_bonuses/scale.png: too small for a 60 x 8 fill at (1, 2)");
}

void CheckClientArticles(Problems& problems, const std::vector<Element>& elements, const std::vector<double>& turnY) {
    int positions = 0;
    bool orders = false, book = false, burger = false, simple[5] = {};
    for (const Element& e : elements) {
        if (!EndsWith(e.section, "Settings/InGame/Client_Articles"))
            continue;
        if (e.name.rfind("Client_Article_", 0) == 0) {
            ++positions;
            for (double dy : turnY)
                if (Decimal(e, "y") + dy == 95)
                    problems.push_back(kFile + ": Client_Articles/" + e.name +
                                       " puts a waiting slot at the exit's height (y 95)");
        }
        orders = orders || (e.name == "Orders" && Has(e, "balloon_x") && Has(e, "balloon_y"));
        if (e.name == "Thinking_menu_book") {
            book = true;
            if (Decimal(e, "delay") <= 0)
                problems.push_back(kFile + ": Client_Articles/Thinking_menu_book delay must be above 0");
        }
        burger = burger || (e.name == "Burger_Food" && Has(e, "x_1") && Has(e, "ys_1"));
        for (int n = 1; n <= 4; ++n)
            simple[n] = simple[n] || (e.name == "Simple_Food_num_" + Num(n) && Has(e, "x_" + Num(n)));
    }
    if (positions != 5)
        problems.push_back(kFile + ": Client_Articles needs five Client_Article_ elements, has " + Num(positions));
    if (!orders)
        problems.push_back(kFile + ": Client_Articles/Orders needs balloon_x and balloon_y");
    if (!book)
        problems.push_back(kFile + ": no Client_Articles/Thinking_menu_book");
    if (!burger)
        problems.push_back(kFile + ": Client_Articles/Burger_Food needs its points");
    for (int n = 1; n <= 4; ++n)
        if (!simple[n])
            problems.push_back(kFile + ": Client_Articles/Simple_Food_num_" + Num(n) + " needs its " + Num(n) +
                               " points");
}

// A dish on an order table (its 44 px picture from the item point, down to
// its foot 40 pixels below) leaves the price in sight: the coin (12 pixels
// square, its top at y) and the digits (11 pixels tall, 5 under the text's
// top at value_y), side by side and centred on value_x, two digits wide at
// the most; and it stays on the table's front, two pixels above its bottom
// edge (the bottle and the kitchen stand below), clear of the head of the
// figure standing at the table to serve it (34 pixels wide, 90 tall over
// its feet), which is drawn over the table's front.
void CheckPriceInSight(Problems& problems, const std::vector<Element>& elements) {
    const Element *food = nullptr, *cost = nullptr;
    std::vector<const Element*> tables;
    for (const Element& e : elements)
        if (EndsWith(e.section, "Settings/InGame/Articles")) {
            if (e.name == "Food")
                food = &e;
            else if (e.name == "Foods_Cost")
                cost = &e;
            else if (e.name.rfind("Article_", 0) == 0 && e.name.find("Zone") == std::string::npos)
                tables.push_back(&e);
        }
    if (!food || !cost)
        return;
    constexpr double kDish = 44, kFoot = 40, kCoin = 12, kGap = 2, kDigitsW = 20, kDigitsTop = 5, kDigitsH = 11;
    constexpr double kFigureW = 34, kFigureH = 90;
    const auto overlap = [](double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh) {
        return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
    };
    for (int n = 1; n <= 4; ++n) {
        const double dx = Decimal(*food, "c_x_" + Num(n)), dy = Decimal(*food, "c_y_" + Num(n));
        const double iy = Decimal(*cost, "y_" + Num(n));
        const double vx = Decimal(*cost, "value_x_" + Num(n)), vy = Decimal(*cost, "value_y_" + Num(n));
        const double left = vx - (kCoin + kGap + kDigitsW) / 2;
        if (overlap(dx, dy, kDish, kFoot, left, iy, kCoin, kCoin) ||
            overlap(dx, dy, kDish, kFoot, left + kCoin + kGap, vy + kDigitsTop, kDigitsW, kDigitsH))
            problems.push_back(kFile + ": Articles table " + Num(n) + ": a dish on the table covers its price");
        const double bottom = std::max(iy + kCoin, vy + kDigitsTop + kDigitsH);
        if (size_t(n) > tables.size())
            continue;
        const Element& table = *tables[size_t(n - 1)];
        if (bottom > Decimal(table, "pic_hei") - 2)
            problems.push_back(kFile + ": Articles table " + Num(n) + ": its price reaches the table's bottom edge");
        const double figureX = Decimal(table, "personal_male_x") - kFigureW / 2;
        const double figureY = Decimal(table, "personal_male_y") - kFigureH;
        const double top = std::min(iy, vy + kDigitsTop);
        if (overlap(figureX, figureY, kFigureW, kFigureH, left, top, kCoin + kGap + kDigitsW, bottom - top))
            problems.push_back(kFile + ": Articles table " + Num(n) + ": the figure serving it hides its price");
    }
}

// Four tables, then their four click zones (a zone's name also contains
// "Article_", so the order matters), and the table's item, price and box.
std::vector<double> CheckArticles(Problems& problems, const std::vector<Element>& elements) {
    int tables = 0, zones = 0;
    bool tableAfterZone = false;
    std::vector<double> turnY;
    bool food = false, cost = false, box = false;
    for (const Element& e : elements) {
        if (!EndsWith(e.section, "Settings/InGame/Articles"))
            continue;
        if (e.name.rfind("Article_Zone_", 0) == 0)
            ++zones;
        else if (e.name.rfind("Article_", 0) == 0) {
            ++tables;
            tableAfterZone = tableAfterZone || zones > 0;
        }
        if (e.name == "TurnList")
            for (int k = 1; k <= 3; ++k)
                turnY.push_back(Decimal(e, "y" + Num(k)));
        food = food || (e.name == "Food" && Has(e, "c_x_1"));
        cost = cost || (e.name == "Foods_Cost" && Has(e, "value_x_1"));
        box = box || e.name == "Food_box";
    }
    if (tables != 4 || zones != 4 || tableAfterZone)
        problems.push_back(kFile + ": Articles needs four Article_ elements before four Article_Zone_ elements");
    if (turnY.size() != 3)
        problems.push_back(kFile + ": Articles needs a TurnList of three points");
    if (!food || !cost || !box)
        problems.push_back(kFile + ": Articles needs Food, Foods_Cost and Food_box");
    CheckPriceInSight(problems, elements);
    return turnY;
}

// Every speed table the staff read gives the counter a take time per staff
// level and one for the coffee boost.
void CheckTakeTimes(Problems& problems, const std::vector<Element>& elements) {
    int found = 0;
    for (const Element& e : elements) {
        if (e.name != "Speed" || !Has(e, "food_take_time_1"))
            continue;
        ++found;
        for (const char* time : {"food_take_time_1", "food_take_time_2", "food_take_time_3", "food_take_time_bonus"})
            if (Decimal(e, time) <= 0)
                problems.push_back(kFile + ": " + e.section + "/Speed " + time + " must be above 0");
    }
    if (found == 0)
        problems.push_back(kFile + ": no Speed with food_take_time values");
}

} // namespace

void checkOrders(Problems& problems) {
    CheckPictures(problems);
    const std::vector<Element> elements = elementsOf(kFile);
    CheckClientArticles(problems, elements, CheckArticles(problems, elements));
    CheckTakeTimes(problems, elements);
}

} // namespace contentcheck
