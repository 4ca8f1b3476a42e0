#include "recipes/Recipes.h"

namespace contentgen {

std::vector<Recipe> allRecipes() {
    return {
        contentCopyRecipe(), // data/properties and every other hand-written file
        frameRecipe(),       // data/images/frame, data/main.ico
        guiRecipe(),         // data/gui: cursors, buttons, edit field
        fontsRecipe(),       // data/fonts
        introRecipe(),       // data/intro
        loadingRecipe(),     // data/loading
        mapRecipe(),         // data/map/gui/map: the world map
        awardsRecipe(),      // data/map/gui/map: the award room and ceremony
        souvenirsRecipe(),   // data/map/gui/map/Souvenirs: each stage's keepsake, photo and texts
        mapTutorialRecipe(), // data/map/gui/map: the map tutorial window
        gameTutorialRecipe(), // data/game_tutorial: the in-game tutorial's skip box, glows and mouse
        statisticRecipe(),   // data/statistic, and the statistics screen's windows in data/map
        soundsRecipe(),      // data/sounds
        voicesRecipe(),      // data/voices
        musicRecipe(),       // data/music
        stageRoomRecipe(),   // data/stage_1..8: the restaurant's room
        levelSceneRecipe(),  // the running level's panel, signs, cups, glows and gauge
        comicsRecipe(),      // data/comics: bars, portraits, scenes, cast, things, sounds

        // The main menu and the players screen.
        mainMenuRecipe(),
        mainMenuButtonsRecipe(),
        mainMenuPassersRecipe(),
        accountsRecipe(),
        // Options, pause menu, help and credits, the clean-up verdict.
        pauseHelpRecipe(),
        // The in-game tutorial's windows (data/tutorial).
        tutorialWindowRecipe(),

        // The kitchen: stoves, dishes, single foods, its signs and cooks.
        stovesRecipe(),
        kitchenFoodsRecipe(),
        kitchenSignsRecipe(),
        stoveCooksRecipe(),
        // The waste bin and the counter where a dish is parked.
        recyclerRecipe(),
        centreTableRecipe(),
        toppingStationsRecipe(),
        // The coffee machine and the gramophone.
        bonusDevicesRecipe(),
        // The workers and the heroine on the floor.
        staffFiguresRecipe(),
        // The customers, their mood faces and the bill's coin.
        customersRecipe(),
        // The goals: their pictures, the board and the dialog.
        tasksRecipe(),
        // The order counter: tables, boxes, bubble, menu book, bonus table.
        orderTablesRecipe(),
        orderBoxesRecipe(),
        orderBubbleRecipe(),
        orderSoundRecipe(),
        // The sauce station and the microwave on the left counter.
        counterBonusesRecipe(),
        counterBonusSoundsRecipe(),
        // The super button and its gauge.
        bonusButtonRecipe(),
        // The candies plate.
        candiesRecipe(),
        // The dining room: customer tables, chairs, decorations, plate, tip.
        diningRecipe(),
        // The treat counters, their buttons, the treats and the work at them.
        singleFoodRecipe(),
        // The upgrade windows: interior tabs and designs, the purchase panel.
        upgradeWindowRecipe(),
        // Passers-by on the street, their cars and the clown.
        passersRecipe(),
    };
}

} // namespace contentgen
