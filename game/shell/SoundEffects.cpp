/*
 * Defines the global id variables of the sound effects and the table that ties each one to its
 * name and its fixed record id. Code that plays an effect can read the variable directly, while
 * code that handles the effects as a group goes through the table and writes by pointer. The
 * variables are therefore shared, changeable state, and the table is the constant description of
 * them. ResetSoundEffectIds uses that table to clear them all in one loop.
 */
#include "game/shell/SoundEffects.h"

namespace Quill {

// Zero is also the real id of Attract_star_add, so a variable holding 0 does not show whether its
// effect has been named yet. A new effect needs its variable here, its extern declaration in the
// header, its row in the table below and a higher kSoundEffectCount.
int32_t SFX_Attract_star_add = 0;
int32_t SFX_Task_compl = 0;
int32_t SFX_Anti_smile = 0;
int32_t SFX_Button_Over = 0;
int32_t SFX_Button_Click = 0;
int32_t SFX_Burger_take = 0;
int32_t SFX_Burger_put = 0;
int32_t SFX_SimpleFood_take = 0;
int32_t SFX_SimpleFood_put = 0;
int32_t SFX_Level_complete = 0;
int32_t SFX_Level_start = 0;
int32_t SFX_Money_fly = 0;
int32_t SFX_Money_not_enough = 0;
int32_t SFX_Smile = 0;
int32_t SFX_Food_fly = 0;
int32_t SFX_Upgrade1 = 0;
int32_t SFX_Upgrade2 = 0;
int32_t SFX_Upgrade3 = 0;
int32_t SFX_FoodUpg_process = 0;
int32_t SFX_FoodUpg_compl = 0;
int32_t SFX_Recycle = 0;
int32_t SFX_Stove_compl = 0;
int32_t SFX_Stove_process = 0;
int32_t SFX_SimpleFood_ice_process = 0;
int32_t SFX_SimpleFood_cake_process = 0;
int32_t SFX_SimpleFood_juice_process = 0;
int32_t SFX_SimpleFood_potato_process = 0;
int32_t SFX_SimpleFood_tea_process = 0;
int32_t SFX_SimpleFood_cocktail_process = 0;
int32_t SFX_SimpleFood_lollipop_process = 0;
int32_t SFX_SimpleFood_candyfloss_process = 0;
int32_t SFX_Mini_Bonus = 0;
int32_t SFX_SimpleFood_ice_done = 0;
int32_t SFX_SimpleFood_cake_done = 0;
int32_t SFX_SimpleFood_juice_done = 0;
int32_t SFX_SimpleFood_potato_done = 0;
int32_t SFX_SimpleFood_tea_done = 0;
int32_t SFX_SimpleFood_cocktail_done = 0;
int32_t SFX_SimpleFood_lollipop_done = 0;
int32_t SFX_SimpleFood_candyfloss_done = 0;
int32_t SFX_Bonus_coffee = 0;
int32_t SFX_Bonus_music = 0;
int32_t SFX_Bonus_candies = 0;
int32_t SFX_New_staff = 0;
int32_t SFX_Staff_deselect = 0;
int32_t SFX_Staff_error_put = 0;
int32_t SFX_Staff_select = 0;
int32_t SFX_Staff_2_deselect = 0;
int32_t SFX_Staff_2_error_put = 0;
int32_t SFX_Staff_2_select = 0;
int32_t SFX_Map_Bonus_take = 0;
int32_t SFX_Map_Line_up = 0;
int32_t SFX_Map_Score_up = 0;
int32_t SFX_Map_New_Stage = 0;
int32_t SFX_Stat_Silver_cup = 0;
int32_t SFX_Stat_Golden_cup = 0;
int32_t SFX_Stat_Smile = 0;
int32_t SFX_Stat_Score = 0;

// A row's position is not its id, so take the id from the field and never from the index. Row 3 is
// Button_Click with id 4 and row 4 is Button_Over with id 3; rows 28 to 30 hold ids 30, 28 and 29,
// and rows 37 to 39 hold ids 39, 37 and 38. The count must match the rows: a surplus row does not
// compile, but a missing one leaves a last element with null pointers, which the reset loop would
// write through. The extern declaration in the header gives this const array external linkage.
const SoundEffect kSoundEffects[kSoundEffectCount] = {
    {"Attract_star_add", 0, &SFX_Attract_star_add},
    {"Task_compl", 1, &SFX_Task_compl},
    {"Anti_smile", 2, &SFX_Anti_smile},
    {"Button_Click", 4, &SFX_Button_Click},
    {"Button_Over", 3, &SFX_Button_Over},
    {"Burger_take", 5, &SFX_Burger_take},
    {"Burger_put", 6, &SFX_Burger_put},
    {"SimpleFood_take", 7, &SFX_SimpleFood_take},
    {"SimpleFood_put", 8, &SFX_SimpleFood_put},
    {"Level_complete", 9, &SFX_Level_complete},
    {"Level_start", 10, &SFX_Level_start},
    {"Money_fly", 11, &SFX_Money_fly},
    {"Money_not_enough", 12, &SFX_Money_not_enough},
    {"Smile", 13, &SFX_Smile},
    {"Food_fly", 14, &SFX_Food_fly},
    {"Upgrade1", 15, &SFX_Upgrade1},
    {"Upgrade2", 16, &SFX_Upgrade2},
    {"Upgrade3", 17, &SFX_Upgrade3},
    {"FoodUpg_process", 18, &SFX_FoodUpg_process},
    {"FoodUpg_compl", 19, &SFX_FoodUpg_compl},
    {"Recycle", 20, &SFX_Recycle},
    {"Stove_compl", 21, &SFX_Stove_compl},
    {"Stove_process", 22, &SFX_Stove_process},
    {"SimpleFood_ice_process", 23, &SFX_SimpleFood_ice_process},
    {"SimpleFood_cake_process", 24, &SFX_SimpleFood_cake_process},
    {"SimpleFood_juice_process", 25, &SFX_SimpleFood_juice_process},
    {"SimpleFood_potato_process", 26, &SFX_SimpleFood_potato_process},
    {"SimpleFood_tea_process", 27, &SFX_SimpleFood_tea_process},
    {"SimpleFood_candyfloss_process", 30, &SFX_SimpleFood_candyfloss_process},
    {"SimpleFood_cocktail_process", 28, &SFX_SimpleFood_cocktail_process},
    {"SimpleFood_lollipop_process", 29, &SFX_SimpleFood_lollipop_process},
    {"Mini_Bonus", 31, &SFX_Mini_Bonus},
    {"SimpleFood_ice_done", 32, &SFX_SimpleFood_ice_done},
    {"SimpleFood_cake_done", 33, &SFX_SimpleFood_cake_done},
    {"SimpleFood_juice_done", 34, &SFX_SimpleFood_juice_done},
    {"SimpleFood_potato_done", 35, &SFX_SimpleFood_potato_done},
    {"SimpleFood_tea_done", 36, &SFX_SimpleFood_tea_done},
    {"SimpleFood_candyfloss_done", 39, &SFX_SimpleFood_candyfloss_done},
    {"SimpleFood_cocktail_done", 37, &SFX_SimpleFood_cocktail_done},
    {"SimpleFood_lollipop_done", 38, &SFX_SimpleFood_lollipop_done},
    {"Bonus_coffee", 40, &SFX_Bonus_coffee},
    {"Bonus_music", 41, &SFX_Bonus_music},
    {"Bonus_candies", 42, &SFX_Bonus_candies},
    {"New_staff", 43, &SFX_New_staff},
    {"Staff_deselect", 44, &SFX_Staff_deselect},
    {"Staff_error_put", 45, &SFX_Staff_error_put},
    {"Staff_select", 46, &SFX_Staff_select},
    {"Staff_2_deselect", 47, &SFX_Staff_2_deselect},
    {"Staff_2_error_put", 48, &SFX_Staff_2_error_put},
    {"Staff_2_select", 49, &SFX_Staff_2_select},
    {"Map_Bonus_take", 50, &SFX_Map_Bonus_take},
    {"Map_Line_up", 51, &SFX_Map_Line_up},
    {"Map_Score_up", 52, &SFX_Map_Score_up},
    {"Map_New_Stage", 53, &SFX_Map_New_Stage},
    {"Stat_Silver_cup", 54, &SFX_Stat_Silver_cup},
    {"Stat_Golden_cup", 55, &SFX_Stat_Golden_cup},
    {"Stat_Smile", 56, &SFX_Stat_Smile},
    {"Stat_Score", 57, &SFX_Stat_Score},
};

// The table is const, but that protects only the pointers, not the integers they point to, so the
// loop may write through them. An id variable without a row in the table would keep its old value
// here.
void ResetSoundEffectIds() {
    for (const SoundEffect& effect : kSoundEffects)
        *effect.variable = 0;
}

} // namespace Quill
