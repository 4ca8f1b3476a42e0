#pragma once

#include <cstdint>

namespace Quill {

// The ids of the sound effects, one per effect of the sound list, for
// TSoundPlayer::PlaySound. Each is 0 until the list names its effect, then
// the id of the effect's record (0 to 57, in the order below).
extern int32_t SFX_Attract_star_add;
extern int32_t SFX_Task_compl;
extern int32_t SFX_Anti_smile;
extern int32_t SFX_Button_Over;
extern int32_t SFX_Button_Click;
extern int32_t SFX_Burger_take;
extern int32_t SFX_Burger_put;
extern int32_t SFX_SimpleFood_take;
extern int32_t SFX_SimpleFood_put;
extern int32_t SFX_Level_complete;
extern int32_t SFX_Level_start;
extern int32_t SFX_Money_fly;
extern int32_t SFX_Money_not_enough;
extern int32_t SFX_Smile;
extern int32_t SFX_Food_fly;
extern int32_t SFX_Upgrade1;
extern int32_t SFX_Upgrade2;
extern int32_t SFX_Upgrade3;
extern int32_t SFX_FoodUpg_process;
extern int32_t SFX_FoodUpg_compl;
extern int32_t SFX_Recycle;
extern int32_t SFX_Stove_compl;
extern int32_t SFX_Stove_process;
extern int32_t SFX_SimpleFood_ice_process;
extern int32_t SFX_SimpleFood_cake_process;
extern int32_t SFX_SimpleFood_juice_process;
extern int32_t SFX_SimpleFood_potato_process;
extern int32_t SFX_SimpleFood_tea_process;
extern int32_t SFX_SimpleFood_cocktail_process;
extern int32_t SFX_SimpleFood_lollipop_process;
extern int32_t SFX_SimpleFood_candyfloss_process;
extern int32_t SFX_Mini_Bonus;
extern int32_t SFX_SimpleFood_ice_done;
extern int32_t SFX_SimpleFood_cake_done;
extern int32_t SFX_SimpleFood_juice_done;
extern int32_t SFX_SimpleFood_potato_done;
extern int32_t SFX_SimpleFood_tea_done;
extern int32_t SFX_SimpleFood_cocktail_done;
extern int32_t SFX_SimpleFood_lollipop_done;
extern int32_t SFX_SimpleFood_candyfloss_done;
extern int32_t SFX_Bonus_coffee;
extern int32_t SFX_Bonus_music;
extern int32_t SFX_Bonus_candies;
extern int32_t SFX_New_staff;
extern int32_t SFX_Staff_deselect;
extern int32_t SFX_Staff_error_put;
extern int32_t SFX_Staff_select;
extern int32_t SFX_Staff_2_deselect;
extern int32_t SFX_Staff_2_error_put;
extern int32_t SFX_Staff_2_select;
extern int32_t SFX_Map_Bonus_take;
extern int32_t SFX_Map_Line_up;
extern int32_t SFX_Map_Score_up;
extern int32_t SFX_Map_New_Stage;
extern int32_t SFX_Stat_Silver_cup;
extern int32_t SFX_Stat_Golden_cup;
extern int32_t SFX_Stat_Smile;
extern int32_t SFX_Stat_Score;

// The effects in the order the sound list's reader tests their names, each
// with its record's id and its id variable.
struct SoundEffect {
    const char* name;
    int32_t id;
    int32_t* variable;
};
constexpr int kSoundEffectCount = 58;
extern const SoundEffect kSoundEffects[kSoundEffectCount];

// Every effect id back to 0, as at program start.
void ResetSoundEffectIds();

} // namespace Quill
