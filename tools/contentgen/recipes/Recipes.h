/*
 * Declares one factory function per content recipe, plus allRecipes(), which calls each factory
 * and returns the results by value as a fresh vector. A declaration here has no effect on that
 * table until its call is also listed in allRecipes().
 */
#pragma once

#include "pipeline/Pipeline.h"

#include <vector>

namespace contentgen {

// Every recipe of the game's content, in one table (Recipes.cpp). A recipe
// lives in its own file under recipes/ and is added here.
std::vector<Recipe> allRecipes();

Recipe contentCopyRecipe();
Recipe frameRecipe();
Recipe guiRecipe();
Recipe fontsRecipe();
Recipe introRecipe();
Recipe loadingRecipe();
Recipe mapRecipe();
Recipe awardsRecipe();
Recipe souvenirsRecipe();
Recipe mapTutorialRecipe();
Recipe tutorialWindowRecipe();
Recipe gameTutorialRecipe();
Recipe statisticRecipe();
Recipe soundsRecipe();
Recipe voicesRecipe();
Recipe musicRecipe();
Recipe stageRoomRecipe();
Recipe levelSceneRecipe();
Recipe comicsRecipe();
Recipe mainMenuRecipe();
Recipe mainMenuButtonsRecipe();
Recipe mainMenuPassersRecipe();
Recipe accountsRecipe();
Recipe pauseHelpRecipe();
Recipe stovesRecipe();
Recipe kitchenFoodsRecipe();
Recipe kitchenSignsRecipe();
Recipe stoveCooksRecipe();
Recipe recyclerRecipe();
Recipe centreTableRecipe();
Recipe toppingStationsRecipe();
Recipe bonusDevicesRecipe();
Recipe staffFiguresRecipe();
Recipe customersRecipe();
Recipe tasksRecipe();
Recipe orderTablesRecipe();
Recipe orderBoxesRecipe();
Recipe orderBubbleRecipe();
Recipe orderSoundRecipe();
Recipe counterBonusesRecipe();
Recipe counterBonusSoundsRecipe();
Recipe bonusButtonRecipe();
Recipe candiesRecipe();
Recipe diningRecipe();
// Returns a Recipe whose tasks are built only when its tasks callback is called: 16 pictures for
// each of 8 kinds, then 10 worker strips, 138 in all. Treats are numbered 3 * kind + variant + 1,
// so kind 7, variant 2 is sfood_24.
Recipe singleFoodRecipe();
Recipe upgradeWindowRecipe();
Recipe passersRecipe();

} // namespace contentgen
