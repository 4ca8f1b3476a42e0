#pragma once

// The small element records that the settings record keeps in its lists.
// Every field starts at 0 (or empty): a value that the settings files do not
// give reads as 0 wherever the game looks at it.

#include "framework/graphics/Rect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quill {

// A position or an offset in pixels of the 800 x 600 logical screen.
struct sPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const sPoint&) const = default;
};

// Rows and columns of a picture's frame grid.
struct sGrid {
    int32_t rows = 0;
    int32_t cols = 0;
    bool operator==(const sGrid&) const = default;
};

// A picture rectangle; the single food makers' food pictures also give the
// x and the width of the small picture.
struct sPicRect {
    int32_t pic_x = 0;
    int32_t pic_y = 0;
    int32_t pic_wid = 0;
    int32_t pic_hei = 0;
    int32_t picS_x = 0;
    int32_t picS_wid = 0;
    bool operator==(const sPicRect&) const = default;
};

// Where a board object stands, its draw priority, its picture rectangle and
// where each person type stands to work at it. Zones and tables give only
// the first seven fields.
struct sPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t priority = 0;
    int32_t pic_x = 0;
    int32_t pic_y = 0;
    int32_t pic_wid = 0;
    int32_t pic_hei = 0;
    int32_t personal_male_x = 0;
    int32_t personal_male_y = 0;
    int32_t personal_FeMale_x = 0;
    int32_t personal_FeMale_y = 0;
    int32_t personal_Blonde_x = 0;
    int32_t personal_Blonde_y = 0;
    int32_t hero_x = 0;
    int32_t hero_y = 0;
    bool operator==(const sPlace&) const = default;
};

// How each person type is animated while working at a device: every list
// holds one entry per person type (0 male, 1 female, 2 blonde, 3 heroine).
struct sDeviceAnim {
    std::vector<int32_t> dx;
    std::vector<int32_t> dy;
    std::vector<int32_t> cols;
    std::vector<int32_t> rows;
    std::vector<int32_t> cycle_frame;
};

// One kind of passer-by walking along the street.
struct sPasserParams {
    int32_t autoValue = 0;            // the file's "auto"
    std::vector<std::wstring> images; // facing right, facing left, wheel
    std::vector<sPicRect> picRects;   // facing right, facing left
    int32_t cols = 0;
    int32_t rows = 0;
    int32_t anim_delay = 0;
    double scale = 0.0;
    // The stages the kind walks in: admitted when the stage number's text
    // occurs in it.
    std::wstring stages;
    int32_t freeze_time_a = 0;
    int32_t freeze_time_b = 0;
    double move_speed = 0.0;
    std::vector<sPoint> wheel1Points; // facing right, facing left
    std::vector<sPoint> wheel2Points;
    sPicRect wheelPic;
};

// One step of the map, statistics or box tutorial window.
struct sTutorialStep {
    int32_t x = 0; // where the window moves for the step
    int32_t y = 0;
    int32_t arrowBaseX = 0; // relative to the window
    int32_t arrowBaseY = 0;
    int32_t arrowTargetX = 0; // on the screen
    int32_t arrowTargetY = 0;
    bool showArrow = false;
    bool hasOk = false;
    bool operator==(const sTutorialStep&) const = default;
};

// The price label and purchase button offsets of a kind of device.
struct sCostLabel {
    int32_t value_c_x = 0;
    int32_t value_c_y = 0;
    int32_t bttn_x = 0;
    int32_t bttn_y = 0;
};

// A picture placed on the screen: position and picture rectangle.
struct sPicPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t pic_x = 0;
    int32_t pic_y = 0;
    int32_t pic_wid = 0;
    int32_t pic_hei = 0;
};

// A button of the in-game bar; its delay is in seconds.
struct sBarButton {
    int32_t x = 0;
    int32_t y = 0;
    int32_t priority = 0;
    int32_t pic_x = 0;
    int32_t pic_y = 0;
    int32_t pic_wid = 0;
    int32_t pic_hei = 0;
    int32_t delay = 0;
};

// A click zone of the interface.
struct sUIZone {
    int32_t x = 0;
    int32_t y = 0;
    int32_t wid = 0;
    int32_t hei = 0;
    int32_t id = 0;
    int32_t wind_x = 0;
    int32_t wind_y = 0;
};

// The frame grid of a bonus device's animation and its two times in ticks.
struct sBonusTiming {
    int32_t row = 0;
    int32_t col = 0;
    int32_t action_time = 0;
    int32_t recovery_time = 0;
};

// Where a bonus device with a table (sauce, microwave) stands and is drawn.
struct sBonusDevice {
    sPlace place;
    int32_t foundation_y = 0;
    int32_t table_dx = 0;
    int32_t table_dy = 0;
    int32_t food_c_x = 0;
    int32_t food_c_y = 0;
};

struct sBonusAdvertisement {
    sPlace place;
    int32_t left_x = 0;
    int32_t left_y = 0;
    int32_t right_x = 0;
    int32_t right_y = 0;
    int32_t chance = 0;
};

// A range drawn between two values, such as the clown's delays or the
// customers' think times.
struct sRange {
    int32_t min = 0;
    int32_t max = 0;
};

struct sBuyWindow {
    int32_t x = 0;
    int32_t y = 0;
    int32_t ok_x = 0;
    int32_t ok_y = 0;
    int32_t cancel_x = 0;
    int32_t cancel_y = 0;
};

struct sLastTaskParticle {
    int32_t x_up = 0;
    int32_t y_up = 0;
    int32_t x_vert = 0;
    int32_t y_vert = 0;
    int32_t x_down = 0;
    int32_t y_down = 0;
};

struct sStatisticTitle {
    int32_t text_x = 0;
    int32_t text_y = 0;
    int32_t task_text_x = 0;
    int32_t task_text_y = 0;
    int32_t scores_text_x = 0;
    int32_t scores_text_y = 0;
    int32_t num_c_x = 0;
    int32_t num_c_y = 0;
};

struct sStatisticLevelScore {
    int32_t text_c_x = 0;
    int32_t text_c_y = 0;
    int32_t brand_x = 0;
    int32_t brand_y = 0;
};

// The smile score and the score per second share this layout.
struct sStatisticBonusScore {
    int32_t brand_x = 0;
    int32_t brand_y = 0;
    int32_t text_X1_x = 0;
    int32_t text_X1_y = 0;
};

struct sStatisticBestTime {
    int32_t title_x = 0;
    int32_t title_y = 0;
    int32_t name_x = 0;
    int32_t name_y = 0;
    int32_t value_x = 0;
    int32_t value_y = 0;
};

// The first and the last level of a stage of the campaign.
struct sLevelRange {
    int32_t first = 0;
    int32_t last = 0;
    bool operator==(const sLevelRange&) const = default;
};

// The animation elements of a person section, one list per element in the
// person animation tables.
namespace PersonAnim {
enum : int {
    Stand,
    Stand_B,
    Stand_F,
    Walk_S,
    Walk_N,
    Walk_E,
    Walk_W,
    Work_N,
    Work2_N,
    Work_E,
    Work_W,
    Work_S,
    Work_SimpleFoodDevice,
    Greet,
    JoyWin,
    Count
};
// The element names, in the order above.
inline constexpr std::wstring_view kNames[Count] = {L"Stand",
                                                    L"Stand_B",
                                                    L"Stand_F",
                                                    L"Walk_S",
                                                    L"Walk_N",
                                                    L"Walk_E",
                                                    L"Walk_W",
                                                    L"Work_N",
                                                    L"Work2_N",
                                                    L"Work_E",
                                                    L"Work_W",
                                                    L"Work_S",
                                                    L"Work_SimpleFoodDevice",
                                                    L"Greet",
                                                    L"JoyWin"};
} // namespace PersonAnim

// The devices of the person sections' "InOut_" elements.
namespace InOutDevice {
enum : int { Stove, FoodUpgrade, Articles, ClientArticles, SimpleFood, Count };
// The element names; the food-upgrade one is spelled so in the file format.
inline constexpr std::wstring_view kNames[Count] = {L"InOut_stove", L"InOut_foodupgade", L"InOut_articles",
                                                    L"InOut_client_articles", L"InOut_simplefood"};
} // namespace InOutDevice

// Directions of the hand points: S, N, E, W.
namespace HandDirection {
enum : int { S, N, E, W, Count };
inline constexpr std::wstring_view kNames[Count] = {L"Hand_food_S", L"Hand_food_N", L"Hand_food_E", L"Hand_food_W"};
} // namespace HandDirection

// The animation elements of a customer type.
namespace ClientAnim {
enum : int {
    eating_1,
    eating_2,
    eating_3,
    stand,
    stand_tray,
    stand_thinking,
    walk_S,
    walk_N,
    walk_E,
    walk_W,
    walk_tray_S,
    walk_tray_N,
    walk_tray_E,
    walk_tray_W,
    walk_food_S,
    walk_food_N,
    walk_food_E,
    walk_food_W,
    fury,
    middle,
    joy,
    dance,
    Count
};
inline constexpr std::wstring_view kNames[Count] = {
    L"eating_1",    L"eating_2",    L"eating_3",    L"stand",       L"stand_tray",  L"stand_thinking",
    L"walk_S",      L"walk_N",      L"walk_E",      L"walk_W",      L"walk_tray_S", L"walk_tray_N",
    L"walk_tray_E", L"walk_tray_W", L"walk_food_S", L"walk_food_N", L"walk_food_E", L"walk_food_W",
    L"fury",        L"middle",      L"joy",         L"dance"};
} // namespace ClientAnim

// One customer animation across the types: each list gains an entry per
// type whose element gives that field.
struct sClientAnimLists {
    std::vector<std::string> image;
    std::vector<std::string> handImage;
    std::vector<int32_t> delay;
    std::vector<int32_t> rows;
    std::vector<int32_t> cols;
    std::vector<Rect> rect;
    std::vector<int32_t> handRows;
    std::vector<int32_t> handCols;
    std::vector<int32_t> freezeFrame;
};

// The entry at index of a settings list, or a zero entry past its end: a
// short settings file never makes a reader look outside a list.
template <class T> T SettingAt(const std::vector<T>& list, size_t index) {
    return index < list.size() ? list[index] : T{};
}

} // namespace Quill
