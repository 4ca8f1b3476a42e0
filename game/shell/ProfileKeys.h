#pragma once

#include <cstdint>
#include <string>

// The names under which the game keeps player values in the profile store.
// A document written by one screen is read by another and by later runs, so
// every reader and writer takes its key from here, odd spellings included.
// Numbered keys are a prefix plus a number in one of three spellings (see the
// helpers at the end).
namespace GamePlay::ProfileKeys {

// The users list: each player's name maps to a file number; this entry holds
// the last player chosen and is not a player.
inline constexpr wchar_t kLastUser[] = L"_1_2_LastUser_3_4_5_6_7_8_9_10";

// Player settings (integers unless noted), with the defaults readers share.
inline constexpr wchar_t kMusicVolume[] = L"MUSIC_VOLUME";
inline constexpr wchar_t kSoundVolume[] = L"SOUND_VOLUME";
inline constexpr wchar_t kLocalSoundVolume[] = L"LOCAL_SOUND_VOLUME";
inline constexpr wchar_t kVoiceVolume[] = L"VOICE_VOLUME";
inline constexpr wchar_t kPrevMusicVolume[] = L"PREV_MUSIC_VOLUME";
inline constexpr wchar_t kPrevLocalSoundVolume[] = L"PREV_LOCAL_SOUND_VOLUME";
inline constexpr wchar_t kPrevVoiceVolume[] = L"PREV_VOICE_VOLUME";
inline constexpr wchar_t kCustomCursor[] = L"CUSTOM_CURSOR";          // bool
inline constexpr wchar_t kPlayerAccountUsed[] = L"PlayerAccoundUsed"; // bool
inline constexpr wchar_t kGameCenterAlias[] = L"GameCenter_Alias";    // string
inline constexpr int kDefaultMusicVolume = 25;
inline constexpr int kDefaultSoundVolume = 100;
inline constexpr int kDefaultLocalSoundVolume = 50;
inline constexpr int kDefaultVoiceVolume = 50;
inline constexpr bool kDefaultCustomCursor = true;
inline constexpr wchar_t kDefaultGameCenterAlias[] = L"No account";
inline constexpr int kMinVolume = 0;
inline constexpr int kMaxVolume = 100;

// Story progress.
inline constexpr wchar_t kLevel[] = L"Level"; // the level to play next, default 1
inline constexpr int kDefaultLevel = 1;
inline constexpr wchar_t kGameComplete[] = L"GameComplete";
inline constexpr wchar_t kComicsPrefix[] = L"Comics_"; // NumberedKey
inline constexpr wchar_t kCurrentMoney[] = L"CurrentMoney";
inline constexpr wchar_t kLastTotalBran[] = L"LastTotalBran";

// The running level's values in the temporary store; a won level stores them
// under LevelKey.
inline constexpr wchar_t kTime[] = L"Time";
inline constexpr wchar_t kMoney[] = L"Money";
inline constexpr wchar_t kBrand[] = L"Brand";
inline constexpr wchar_t kServedBran[] = L"ServedBran";
inline constexpr wchar_t kSmilesNum[] = L"SmilesNum";
inline constexpr wchar_t kWinMode[] = L"WinMode";
inline constexpr wchar_t kStaffsUpgLevel[] = L"Staffs_upg_level";
inline constexpr wchar_t kFloorUpgLevel[] = L"StoryBg_Floor_Upg_Lvl";
inline constexpr wchar_t kWallUpgLevel[] = L"StoryBg_Wall_Upg_Lvl";
inline constexpr wchar_t kTablesUpgLevel[] = L"StoryBg_Tables_Upg_Lvl";
inline constexpr wchar_t kBonusTutorialPrefix[] = L"Bonus_tutorial_"; // NumberedKey, 1 to 20
inline constexpr wchar_t kRelaxTimePrefix[] = L"RTime_";              // TwoDigitKey
inline constexpr wchar_t kSurvivalTimePrefix[] = L"STime_";           // TwoDigitKey

// Survival and relax modes.
inline constexpr wchar_t kSurvivalMoney[] = L"SMoney";
inline constexpr wchar_t kSurvivalReachedMoney[] = L"SReachedMoney";
inline constexpr wchar_t kSurvivalTotalCoins[] = L"STotal_coins";
inline constexpr wchar_t kSurvivalDifficultLevel[] = L"S_Difficult_Level";
inline constexpr wchar_t kRelaxMoney[] = L"RMoney";
inline constexpr wchar_t kRelaxReachedMoney[] = L"RReachedMoney";
inline constexpr wchar_t kRelaxTotalCoins[] = L"RTotal_coins";
inline constexpr wchar_t kRelaxClown[] = L"RClown";
inline constexpr wchar_t kRelaxSurvivalExist[] = L"RelaxSurv_exist";
// NumberedKey prefixes of the staff and device levels bought in those modes.
inline constexpr wchar_t kRelaxArticlePersonnelsPrefix[] = L"RArticle_Personnels_";
inline constexpr wchar_t kRelaxFoodUpgPersonnelsPrefix[] = L"RFoodUpg_Personnels_";
inline constexpr wchar_t kRelaxSinglePersonnelsPrefix[] = L"RSingle_Personnels_";
inline constexpr wchar_t kRelaxStovePersonnelsPrefix[] = L"RStove_Personnels_";
inline constexpr wchar_t kSurvivalArticlePersonnelsPrefix[] = L"SArticle_Personnels_";
inline constexpr wchar_t kSurvivalFoodUpgPersonnelsPrefix[] = L"SFoodUpg_Personnels_";
inline constexpr wchar_t kSurvivalSinglePersonnelsPrefix[] = L"SSingle_Personnels_";
inline constexpr wchar_t kSurvivalStovePersonnelsPrefix[] = L"SStove_Personnels_";
inline constexpr wchar_t kRelaxFoodUpgPrefix[] = L"RFoodUpg_";
inline constexpr wchar_t kRelaxSinglePrefix[] = L"RSingle_";
inline constexpr wchar_t kRelaxStovePrefix[] = L"RStove_";

// Bonuses (TwoDigitKey).
inline constexpr wchar_t kBonusPrefix[] = L"Bonus_";
inline constexpr wchar_t kBonusStoryPrefix[] = L"Bonus_Story_";
inline constexpr wchar_t kBonusRelaxPrefix[] = L"Bonus_Relax_";
inline constexpr wchar_t kBonusSurvivalPrefix[] = L"Bonus_Survival_";
inline constexpr wchar_t kBonusTop1Prefix[] = L"Bonus_TOP1_";

// Tutorials seen (integer flags).
inline constexpr wchar_t kSkipAll[] = L"SkipAll";
inline constexpr wchar_t kTutorialSkip[] = L"Tutorial_Skip";
inline constexpr wchar_t kGameTutorEnabledPrefix[] = L"GAME_Tutor_enabled_"; // NumberedKey
inline constexpr wchar_t kRelaxTutorEnabled[] = L"Relax_Tutor_enabled";
inline constexpr wchar_t kMapTutorEnabled[] = L"MAP_Tutor_enabled";
inline constexpr wchar_t kStatisticTutor[] = L"StatisticTutor";
inline constexpr wchar_t kTipsTutorial[] = L"Tips_tutorial";
inline constexpr wchar_t kBoxTutorial[] = L"boxTutorial";
inline constexpr wchar_t kLevel6Feedback[] = L"level6feedback";

// The range of an integer key whose readers expect one (the volumes): true,
// with the bounds, for such a key.
bool IntegerRange(const std::wstring& key, int32_t* low, int32_t* high);

// prefix + "%d": Comics_7.
std::wstring NumberedKey(const std::wstring& prefix, int number);
// prefix + "%0*d" of width 2: Bonus_07, Bonus_12.
std::wstring TwoDigitKey(const std::wstring& prefix, int number);
// key + "_0%d", a zero before the plain number: StoryBg_Floor_Upg_Lvl_07,
// and _010 from ten on.
std::wstring ZeroNumberKey(const std::wstring& key, int number);
// A level's result: key + "_%0*d" of width 2 of level - 1, so the first
// level's money is Money_00.
std::wstring LevelKey(const std::wstring& key, int level);

} // namespace GamePlay::ProfileKeys
