#pragma once

#include "framework/graphics/Rect.h"
#include "game/settings/SettingsRecords.h"
#include "game/settings/sLevel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quill {

class XMLElement;
struct sDeviceRows;
namespace SettingsXml {
class StartElements;
}

// The one settings record of every tunable of the game. It registers itself
// in the instance registry when built; the loaders fill it on the loading
// thread and the game reads it only after the hand-off, member by member.
// Each group of members belongs to the loader that fills it; lists are only
// appended to and start empty, every other value starts at 0.
class TXML_params {
public:
    using sTutorialStep = Quill::sTutorialStep;

    TXML_params();
    virtual ~TXML_params();
    TXML_params(const TXML_params&) = delete;
    TXML_params& operator=(const TXML_params&) = delete;

    // The master load of every settings file, run once by the start-up job:
    // its own sections of settings_ingame.xml, then every other loader, the
    // level list last.
    void Load();

    // The in-game loaders of settings_ingame.xml, each one walk of the file,
    // called by Load in this order. Foods: prices and timings, stoves,
    // centre table, shops, drinks tables and the interface layout.
    void LoadFoods();
    // The interface zones and task rows, the attraction meter and its
    // smiles rules, cursor mode, level won, staff timings and the person
    // animation tables.
    void LoadUI();
    // Cashier, recycler, progress gauge, customer tables and chairs, and the
    // customer types.
    void LoadFurniture();
    // Customers' smiles, tax, the heroine, upgrade prices and buy window,
    // interior, barrier, bonuses, passers-by, interior tables and the task
    // and statistics layouts.
    void LoadClients();

    // The story levels of levels.xml, in file order.
    void LoadLevels();
    // Turns the four texts of levelManagerCodes into the code lists of the
    // last level record.
    void DecodeManagerCodes();
    // The working times of upgrades.xml; run by the game manager on the main
    // thread, again whenever the upgrade shop closes or a level restarts.
    void LoadUpgrades();
    // Walks global.xml; the sound player reads its music speeds itself.
    void LoadGlobal();
    void LoadStages();
    void LoadComics();
    void LoadMapTutorial();
    void LoadStatisticTutorial();
    void LoadBoxTutorial();

    // The record of story level n (from 1), clamped into the list: below 1,
    // as survival and relax ask, the first level; past the end the last. An
    // empty list gives a record of zeros.
    const sLevel& GetLevel(int level) const;

    // --- Passers: LoadClients, "Settings/InGame/Passers" ---
    std::vector<sPasserParams> passers;

    // --- In-game interface: LoadFoods, "UI" of "Settings/InGame" and
    // "Attract_smile", "Task_ui", "Menu_button" of "Settings/InGame/UI" ---
    int32_t mUIPanelX = 0, mUIPanelY = 0, mUIPanelWidth = 0, mUIPanelHeight = 0;
    int32_t mAttractSmileX4 = 0, mAttractSmileY4 = 0, mAttractSmileX5 = 0, mAttractSmileY5 = 0;
    int32_t mAttractSmileDelay = 0, mAttractSmileScaleStep = 0;
    int32_t mSmilesCountX = 0, mSmilesCountY = 0, mSmilesLimitX = 0, mSmilesLimitY = 0;
    int32_t mSmileEffectX = 0, mSmileEffectY = 0;
    sPicPlace mTaskBoard;
    int32_t mMenuButtonX = 0, mMenuButtonY = 0;

    // --- Task board rows: LoadUI, "Settings/InGame/UI/Task_ui" ---
    std::vector<sPoint> mTaskIconPoints;
    std::vector<sPoint> mTaskTextPoints;
    std::vector<sPoint> mTaskCheckPoints;

    // --- The rest of the interface: LoadFoods, "Settings/InGame/UI" ---
    sPicPlace mUpgradePanel;
    int32_t mSmileMeterX = 0, mSmileMeterY = 0;
    int32_t mMoneyX = 0, mMoneyY = 0, mMoneyValueX = 0, mMoneyValueY = 0;
    int32_t mMoneyEffectX = 0, mMoneyEffectY = 0;
    int32_t mTimerX = 0, mTimerY = 0, mTimerCurrentX = 0, mTimerCurrentY = 0;
    int32_t mTimerLimitX = 0, mTimerLimitY = 0;
    std::vector<int32_t> mTimerColor; // red, green, blue
    int32_t mTrophyX = 0, mTrophyY = 0, mTrophyGoldX = 0, mTrophyGoldY = 0;
    int32_t mTrophySilverX = 0, mTrophySilverY = 0, mTrophyBackX = 0, mTrophyBackY = 0;
    int32_t mEndlessTimeBackX = 0, mEndlessTimeBackY = 0, mEndlessTimeCentreX = 0, mEndlessTimeCentreY = 0;
    int32_t mTimeTextX = 0, mTimeTextY = 0, mTaskTextX = 0, mTaskTextY = 0;
    int32_t mButtonPriceX = 0, mButtonPriceY = 0;
    Rect mButtonGaugeRect;
    sBarButton mStaffButton;
    sBarButton mStaffUpgradeButton, mStoveButton, mFoodUpgradeButton, mSingleFoodButton;

    // --- Upgrade tabs and buy window: LoadClients, "Settings/InGame/Upgrade" ---
    sPicRect upgradeTabPic, upgradeTabFloorPic, upgradeTabStaffPic, upgradeTabWallsPic;
    sBuyWindow buyWindow;
    std::vector<sPoint> buyWindowMoneyIcons;
    std::vector<sPoint> buyWindowCostPoints;
    std::vector<sPoint> buyWindowEffectPoints;
    std::vector<sPicRect> buyWindowTextRects;

    // --- Attraction meter: LoadUI, "Attract" of "Settings/InGame" ---
    int32_t mAttractScaleX = 0, mAttractScaleY = 0;
    int32_t mAttractPicX = 0, mAttractPicY = 0, mAttractPicWid = 0, mAttractPicHei = 0;

    // --- Interface zones: LoadUI, "Settings/InGame/UI/Zones" ---
    std::vector<sUIZone> mUIZones;

    // --- LoadFoods, "Inter_UI" of "Settings/InGame/UI" ---
    int32_t mInteriorPanelDelay = 0;

    // --- Customer tables and chairs: LoadFurniture, "Settings/InGame/Tables"
    // and "Settings/InGame/Chairs" ---
    std::vector<sPlace> mTablePlaces;
    std::vector<int32_t> mTableDelays;
    std::vector<sPlace> mTableZones;
    int32_t mTableCost = 0;
    std::vector<sPoint> mChairPos1;
    std::vector<sPoint> mChairPos2;
    std::vector<Rect> mChairRects;

    // --- Order tables and orders: Load, "Settings/InGame/Articles" and its
    // "Stars", "Settings/InGame/Client_Articles" ---
    std::vector<sPlace> articlePlaces;
    std::vector<int32_t> starNums;
    std::vector<int32_t> starIncs;
    std::vector<sPoint> foodLine; // (x1, y), then (x2, -1)
    std::vector<sPlace> articleZones;
    std::vector<sPoint> articleFoodCells;
    std::vector<sPoint> foodsCostPoints;
    std::vector<sPoint> foodsCostValuePoints;
    sPoint foodBoxOffset;
    std::vector<sPoint> turnList;
    std::vector<sPlace> clientArticlePlaces;

    // --- Food-upgrade stations: Load, "Settings/InGame/FoodsUpgrades" ---
    std::vector<sPlace> foodsUpgradePlacesLeft;
    std::vector<sPlace> foodsUpgradePlacesBottom;
    std::vector<sPlace> foodsUpgradePlacesRight;
    std::vector<sPlace> foodsUpgradeZonesLeft;
    std::vector<sPlace> foodsUpgradeZonesRight;
    std::vector<sPlace> foodsUpgradeZonesBottom;
    std::vector<sDeviceAnim> foodsUpgradeAnims;
    sPoint foodsUpgradeScale;
    sPoint foodsUpgradeFood;
    sPoint foodsUpgradeFlare;
    std::vector<sPoint> foodsUpgradeInOut; // left, bottom, right as the file orders them

    // --- Comics: LoadComics, "Settings/Show" of comics_settings.xml ---
    std::vector<int32_t> mComicsLevels;

    // --- Foods: LoadFoods, "Settings/InGame/Foods" ---
    int32_t mFoodLayerHeight = 0;
    int32_t mRecycleFee = 0;
    std::vector<int32_t> mFoodPrices;
    std::vector<sPoint> mFoodEffectOffsets; // three dishes, then one per single food kind
    std::vector<int32_t> mFoodEffectTimes;
    std::vector<int32_t> mFoodUpgradePrices;
    std::vector<std::vector<int32_t>> mSingleFoodPrices; // per kind, by maker level
    int32_t mSaucePrice = 0, mHotMeatPrice = 0, mWallPrice = 0;
    int32_t mDishHotTime = 0, mDishPerishTime = 0;
    std::vector<sPoint> mDeviceItemPoints;
    int32_t mAdditiveAlpha = 0;
    int32_t mFoodAnimDelay = 0;
    float mFoodAnimSpeed = 0.0f;
    int32_t mHeldItemOffsetX = 0, mHeldItemOffsetY = 0;
    double mDropStep = 0.0;
    int32_t mDropLimit = 0;
    double mMoverMinSpeed = 0.0, mMoverMaxSpeed = 0.0, mMoverMaxDistance = 0.0;

    // --- Drinks tables: LoadFoods, "Settings/InGame/DrinksTable" ---
    std::vector<sPlace> mDrinksTablePlaces;
    std::vector<int32_t> mDrinksTablePrices;
    std::vector<sPoint> mDrinksTableStaffPoints;

    // --- Interior tables: LoadClients, "Settings/InGame/InterierTable" ---
    std::vector<sPlace> interierTablePlaces;
    std::vector<sGrid> interierTableGrids;
    std::vector<std::wstring> interierTableImages;

    // --- Cashier, recycler, progress gauge: LoadFurniture, "Settings/InGame" ---
    sPlace mCashierPlace;
    sPlace mRecyclerPlace;
    int32_t mProgressRows = 0, mProgressCols = 0;

    // --- Stoves: LoadFoods, "Settings/InGame/Stoves"; centre table:
    // "Settings/InGame/CenterTable" ---
    std::vector<sPlace> mStovePlacesLeft;
    std::vector<sPlace> mStovePlacesRight;
    std::vector<sPlace> mStovePlacesBottom;
    std::vector<sPoint> mStoveItemPoints;
    std::vector<sPlace> mStoveZonesBottom;
    std::vector<sPlace> mStoveZonesLeft;
    std::vector<sPlace> mStoveZonesRight;
    std::vector<sPoint> mStoveStepOffsets; // left, bottom, right
    int32_t mStoveCapacity = 0;
    std::vector<sPoint> mStoveItemSlots;
    int32_t mStoveGaugeDX = 0, mStoveGaugeDY = 0;
    int32_t mStoveIconX = 0, mStoveIconY = 0;
    int32_t mStoveTicketX = 0, mStoveTicketY = 0;
    int32_t mStoveEffectX = 0, mStoveEffectY = 0;
    std::vector<sDeviceAnim> mDeviceAnims;
    sPlace mCenterTablePlace;
    int32_t mCenterTableFoodX = 0, mCenterTableFoodY = 0;

    // --- Single food makers: Load, "Settings/InGame/SimpleFoodMakers" and
    // its button sections ---
    std::vector<sPlace> simpleMakerPlacesBottom;
    std::vector<sPlace> simpleMakerPlacesLeft;
    std::vector<sPlace> simpleMakerPlacesRight;
    std::vector<sPlace> simpleMakerZonesLeft;
    std::vector<sPlace> simpleMakerZonesRight;
    std::vector<sPlace> simpleMakerZonesBottom;
    std::vector<sPoint> simpleMakerInOut;
    std::vector<sDeviceAnim> simpleMakerAnims;
    std::vector<sPoint> simpleMakerScales;
    std::vector<sPoint> simpleMakerFoodCells;
    std::vector<std::vector<sPoint>> simpleMakerButtonPoints; // one list of three per button section
    std::vector<std::vector<sPicRect>> simpleMakerButtonPics; // likewise
    std::vector<sPicRect> simpleMakerFoodPics1;
    std::vector<sPicRect> simpleMakerFoodPics2;
    std::vector<sPicRect> simpleMakerFoodPics3;
    std::vector<sPicRect> simpleMakerFoodPics4;
    std::vector<sPicRect> simpleMakerFoodPics5;
    sPoint simpleMakerFlare;

    // --- LoadFoods, "Food" of "Settings/InGame/Stoves": the rectangle of a
    // dish drawn on a device ---
    Rect mStoveFoodRect;

    // --- Orders: Load, "Settings/InGame/Client_Articles" ---
    sPoint ordersBalloon;
    struct {
        int32_t x_1 = 0, y_1 = 0, xs_1 = 0, ys_1 = 0;
    } burgerFood;
    std::vector<sPoint> simpleFood1Points;
    std::vector<sPoint> simpleFood1SmallPoints;
    std::vector<sPoint> simpleFood2Points;
    std::vector<sPoint> simpleFood2SmallPoints;
    std::vector<sPoint> simpleFood3Points;
    std::vector<sPoint> simpleFood4Points;
    sPoint thinking;
    struct {
        int32_t x = 0, y = 0, delay = 0;
    } thinkingMenuBook;

    // --- Barrier: LoadClients, "Settings/InGame" ---
    sPoint barrier;

    // --- Staff timings: LoadUI, "Personnel" of "Settings/InGame" and
    // "Settings/InGame/Personnel" ---
    std::vector<double> mStaffSpeeds; // by staff level
    int32_t mArticleActionDelay = 0, mArticleActionBonusDelay = 0;
    double mPersonnelScale = 0.0;
    double mStaffBonusSpeed = 0.0;
    int32_t mOrderBringMin = 0, mOrderBringMax = 0;
    std::vector<int32_t> mFoodTakeTimes;
    int32_t mFoodTakeBonusTime = 0;
    int32_t mPersonnelAdditiveAlpha = 0;
    int32_t mFoodBoxDX = 0, mFoodBoxDY = 0;

    // --- The heroine: LoadClients, "Settings/InGame/Hero" ---
    std::vector<double> heroSpeeds;
    double heroSpeedBonus = 0.0;
    int32_t heroOrderBringA = 0, heroOrderBringB = 0;
    std::vector<int32_t> heroFoodTakeTimes;
    int32_t heroFoodTakeTimeBonus = 0;
    std::vector<int32_t> heroStoveTimes;
    std::vector<double> heroFoodUpgradeTimes;
    int32_t heroFoodUpgradeProvision = 0;
    std::vector<int32_t> heroSingleMakerTimes;
    int32_t heroSingleMakerProvision = 0;
    std::vector<int32_t> heroBonusTimes; // stove, food upgrade, single maker

    // --- Box of bonus sounds: LoadFoods, "Box" of "Settings/InGame/UI" ---
    int32_t mBoxX = 0, mBoxY = 0, mBoxSpeed = 0;

    // --- Person animation tables: LoadUI, "Settings/InGame/Personnel/Male",
    // "/Female", "/Blonde", "/Hero"; every list holds one entry per person
    // type ---
    std::array<std::vector<sPlace>, PersonAnim::Count> mAnimPictures;
    std::array<std::vector<sGrid>, PersonAnim::Count> mAnimFrameGrids; // Work2_N stays empty
    std::array<std::vector<int32_t>, PersonAnim::Count> mAnimDelays;
    // [device][0 in, 1 out][variant 1..3 as 0..2]
    std::array<std::array<std::array<std::vector<sGrid>, 3>, 2>, InOutDevice::Count> mInOutFrameGrids;
    std::array<std::vector<sPoint>, HandDirection::Count> mHandFoodPoints;
    std::array<std::vector<sPoint>, HandDirection::Count> mHandSingleFoodPoints;
    std::vector<sPoint> mPersonCursorPoints;

    // --- Provisions: LoadFoods, "Settings/InGame/Provisions" ---
    std::vector<sPlace> mProvisionPlaces;
    std::vector<sPlace> mProvisionBoxes;
    std::vector<float> mProvisionBoxPrices;
    std::vector<int32_t> mProvisionBoxCounts;
    std::vector<sPoint> mProvisionBoxPricePoints;
    std::vector<sPoint> mProvisionBoxCountPoints;
    int32_t mProvisionNoMoneyX = 0, mProvisionNoMoneyY = 0;
    int32_t mTwinkAlphaStep = 0, mTwinkDelay = 0, mTwinkCount = 0;

    // --- Customer types' seats: LoadFurniture ---
    std::vector<sPoint> mClientChairSeat1;
    std::vector<sPoint> mClientChairSeat3;

    // --- LoadClients, "Smiles" of "Settings/InGame/Clients" ---
    std::vector<sPoint> clientSmilePoints;

    // --- Customer types' looks and times: LoadFurniture, the "Type_"
    // sections of "Settings/Clients" ---
    std::array<sClientAnimLists, ClientAnim::Count> mClientAnims;
    std::vector<int32_t> mClientFreezeDelays;
    std::vector<float> mClientSpeeds;
    std::vector<int32_t> mClientHungryValues;
    std::vector<int32_t> mClientHeartCounts;
    std::vector<int32_t> mClientEatingTimeMin, mClientEatingTimeMax;
    std::vector<int32_t> mClientThinkTimeMin, mClientThinkTimeMax;

    // --- LoadClients, "Num" of "Settings/InGame/Clients" ---
    int32_t clientNum = 0;

    // --- Customer types: LoadFurniture, "Clients" of "Settings" and the
    // "Type_" sections ---
    int32_t mClientTypeChoice = 0;
    int32_t mClientVoiceLimit = 0;
    std::vector<std::vector<int32_t>> mClientHeartDeltas; // per type, by comfort level
    std::vector<std::vector<sPoint>> mClientTableHands1;  // per type, by table
    std::vector<std::vector<sPoint>> mClientTableFeet1;
    std::vector<std::vector<sPoint>> mClientTableHands3;
    std::vector<std::vector<sPoint>> mClientTableFeet3;
    std::vector<std::vector<std::string>> mClientStageFolders; // per type, by stage

    // --- Staff shop and hiring: LoadFoods, "Settings/InGame/Staffs" ---
    std::vector<sPlace> mStaffBoxes;
    std::vector<float> mStaffBoxPrices;
    std::vector<int32_t> mStaffBoxCounts;
    std::vector<sPoint> mStaffBoxPricePoints;
    std::vector<sPoint> mStaffBoxCountPoints;
    int32_t mStaffNoMoneyX = 0, mStaffNoMoneyY = 0;
    std::vector<int32_t> mStaffHirePrices;

    // --- Load, "Hand" of "Settings/InGame/Person" ---
    int32_t handFoodsNum = 0;

    // --- Smiles meter rules: LoadUI, "Settings/InGame/Attract" ---
    std::vector<int32_t> mClientsEnterDelays;
    std::vector<int32_t> mSmileThresholds; // closed by 999999
    std::vector<int32_t> mSurvivalMoneySteps;
    std::vector<int32_t> mRelaxMoneySteps;
    int32_t mSurvivalStartSmiles = 0, mSurvivalSmileLimit = 0;
    int32_t mRelaxSmileLimit = 0, mRelaxFullSmilesMoney = 0;
    int32_t mSmileEyeX = 0, mSmileEyeY = 0, mSmileMouthX = 0, mSmileMouthY = 0;
    std::vector<sPoint> mSmileStarPoints;

    // --- Story levels: LoadLevels, levels.xml ---
    std::vector<sLevel> levels;

    // --- Staff working times: LoadUpgrades, upgrades.xml. Times are ticks;
    // entry n - 1 is a device of level n ---
    std::vector<int32_t> mStoveTimes;
    std::vector<double> mFoodUpgradeTimes;
    std::vector<int32_t> mSingleMakerTimes;
    std::vector<std::vector<int32_t>> mFoodProvisions;
    std::vector<int32_t> mCoffeeTimes; // stove, food upgrade, single maker
    int32_t mFoodUpgradeProvision = 0;
    int32_t mSingleMakerProvision = 0;

    // --- Tax: LoadClients, "Settings/InGame/Tax" ---
    int32_t taxTime = 0, taxMoney = 0;

    // --- Upgrade prices (LoadClients) beside their price labels (Load;
    // LoadFoods for the stoves). The next level of a device now at level n
    // costs entry n ---
    std::vector<int32_t> upgradeArticleCosts;
    sPoint articleUpgradeCost;
    std::vector<int32_t> upgradeFoodUpgCosts;
    sCostLabel foodsUpgradeCost;
    std::vector<int32_t> upgradeFoodFinalUpgCosts;
    std::vector<int32_t> upgradeSingleMakerCosts;
    sCostLabel simpleMakerCost;
    std::vector<int32_t> upgradeStoveCosts;
    int32_t mStoveUpgradePriceX = 0, mStoveUpgradePriceY = 0;
    int32_t mStoveUpgradeButtonX = 0, mStoveUpgradeButtonY = 0;

    // --- LoadClients, "Interier" of "Settings/InGame" ---
    int32_t interierNum = 0, interierMaxPers = 0;

    // --- Customer tables: LoadFurniture, "Settings/InGame/Tables" ---
    std::vector<sPoint> mTableDishPlaces;
    int32_t mTableDownSmile = 0, mTableSmileDelay = 0;
    int32_t mTableGaugeDX = 0, mTableGaugeDY = 0;
    int32_t mTableFoodX = 0, mTableFoodY = 0;
    int32_t mTipValue = 0;
    std::array<int32_t, 3> mTipUpgradeValues{};
    int32_t mTipClownValue = 0, mTipTablesValue = 0;
    int32_t mTipCoinAnimDelay = 0, mTipCoinDelay = 0, mTipCoinTwinkles = 0;
    int32_t mTipPercent = 0;

    // --- Interior: LoadClients, "Settings/InGame/Interier" ---
    sPoint interierCostCentre;
    std::vector<sPoint> interierButtons;
    sPoint interierOutsideFront;
    sPoint interierUnique;
    sPicRect interierUpgradeTextPic;
    std::vector<int32_t> interierComeLevels; // levels within a stage
    sPoint interierWindow;
    std::vector<sPoint> interierWindowUpgPoints;

    // --- LoadClients, "Staff" of "Settings/InGame/Upgrade": entry n - 1
    // while the staff level is n ---
    std::vector<int32_t> upgradeStaffCosts;

    // --- Stages: LoadStages, "Settings/Stages". Entry s - 1 of every list
    // belongs to stage s ---
    std::vector<sLevelRange> mStageLevels;
    int32_t mGameCompleteLevel = 0;
    std::vector<sPoint> mStageDoor1;
    std::vector<sPoint> mStageDoor2;
    std::vector<int32_t> mStageOrders;
    std::vector<int32_t> mStageTracks; // music track 1..8
    std::vector<int32_t> mStageWallCosts;
    std::vector<int32_t> mStageFloorCosts;
    std::vector<int32_t> mStageTablesCosts;
    std::vector<sPoint> mStageDecor1;
    std::vector<sPoint> mStageDecor2;

    // --- LoadLevels: the "Managers" texts (bottom, left, article, right) of
    // the level being read; after the load, those of the last level ---
    std::vector<std::wstring> levelManagerCodes;

    // --- Bonuses: LoadClients, "Settings/InGame/Bonus" ---
    sBonusTiming bonusPersonnelSpeed, bonusPersonnelSpeedUpg, bonusMusic, bonusMusicUpg;
    sRange bonusClown; // delta_time_min, delta_time_max
    sBonusDevice bonusSauce;
    sRange bonusSuperMenu; // thinktime_min, thinktime_max
    sBonusDevice bonusMicrowave;
    sBonusAdvertisement bonusAdvertisement;

    // --- Tasks: LoadClients, "Settings/InGame/Tasks" and its "Task_dialog"
    // and "Statistic" ---
    int32_t tasksOrderFromTaskProbability = 0;
    struct {
        int32_t bttn_x = 0, bttn_y = 0;
    } tasksTablo;
    sLastTaskParticle tasksLastTaskParticle;
    sPoint taskDialogTitleText;
    std::vector<sPoint> taskDialogTaskPoints;
    std::vector<sPoint> taskDialogCurrNumCentres;
    std::vector<sPoint> taskDialogNumCentres;
    std::vector<sPoint> taskDialogCheckPoints;
    std::vector<sPicRect> taskDialogTextRects;
    std::vector<sPoint> statisticTaskPoints;
    std::vector<sPoint> statisticTaskNumPoints;
    std::vector<sPicRect> statisticTaskTextRects;
    sStatisticTitle statisticTitle;
    sPoint statisticGoldTime, statisticSilverTime;
    sPoint statisticGoldBrand, statisticSilverBrand;
    sStatisticLevelScore statisticLevelScore;
    sStatisticBonusScore statisticSmileScore;
    sStatisticBonusScore statisticScPerSec;
    sStatisticBestTime statisticBestTime;

    // --- Cursor mode and level won: LoadUI, "Settings/InGame" ---
    int32_t mCursorModeDelay = 0;
    int32_t mWinDelay = 0, mWinFreezeTime = 0, mWinDa = 0, mWinStartY = 0, mWinDY = 0;

    // --- Load: the button section being read ---
    std::vector<sPoint> buttonPointsScratch;
    std::vector<sPicRect> buttonPicsScratch;

    // --- LoadFurniture: the table poses of the customer type being read ---
    std::array<std::vector<sPoint>, 4> clientTableScratch; // hands 1, feet 1, hands 3, feet 3

    // --- Tutorial windows: LoadMapTutorial ("Settings/Map/Tutorial",
    // "Settings/Map/InfoWindow"), LoadStatisticTutorial
    // ("Settings/Statistic/Tutorial"), LoadBoxTutorial (box_tutorial.xml) ---
    std::vector<sTutorialStep> mMapTutorialSteps;
    sPoint mMapTutorialOkPos;
    std::vector<sTutorialStep> mStatisticTutorialSteps;
    sPoint mStatisticTutorialOkPos;
    std::vector<sTutorialStep> mBoxTutorialSteps;
    sPoint mBoxTutorialOkPos;
    Rect mMapTutorialTextRect, mStatisticTutorialTextRect, mBoxTutorialTextRect;
    sPoint mMapTutorialArrowCentre, mStatisticTutorialArrowCentre, mBoxTutorialArrowCentre;

private:
    // One walk of settings_ingame.xml: over the elements Load read once for
    // all its walks, or, for a loader called on its own, over the file.
    void WalkIngame(const char* loader, const std::function<void(const XMLElement&)>& visit) const;
    void ReadFoodsElement(const XMLElement& element);
    void ReadStovesElement(const XMLElement& element);
    void ReadCenterTableElement(const XMLElement& element);
    void ReadProvisionsElement(const XMLElement& element);
    void ReadStaffsElement(const XMLElement& element);
    void ReadDrinksTableElement(const XMLElement& element);
    void ReadInterfaceElement(const XMLElement& element);
    void ReadInGameTimings(const XMLElement& element);
    void ReadAttractElement(const XMLElement& element);
    void ReadPersonnelElement(const XMLElement& element);
    void ReadPersonElement(const XMLElement& element);
    void ReadTablesElement(const XMLElement& element);
    void ReadClientTypeElement(const XMLElement& element);
    void ReadHeroElement(const XMLElement& element);
    void ReadUpgradeElement(const XMLElement& element);
    void ReadBuyWindowElement(const XMLElement& element);
    void ReadInterierElement(const XMLElement& element);
    void ReadBonusElement(const XMLElement& element);
    static sPasserParams ReadPasser(const XMLElement& element);
    void ReadStatisticElement(const XMLElement& element);
    // Logs every list that holds fewer entries than its readers index.
    void ReportShortLists() const;

    // Load's own sections of settings_ingame.xml: "Person", "Articles",
    // "Client_Articles", "FoodsUpgrades", "SimpleFoodMakers".
    void LoadOwnSections();
    // An element of a kitchen device section, read into the lists of its
    // rows (sDeviceRows).
    void ReadDeviceRows(const XMLElement& element, const sDeviceRows& rows);
    void ReadButtonSection(const XMLElement& element);
    void LoadTutorial(const char* loader, const char* path, const std::wstring& section,
                      const std::wstring& arrowSection, std::vector<sTutorialStep>& steps, sPoint& okPos,
                      Rect& textRect, sPoint& arrowCentre);

    // settings_ingame.xml while Load runs.
    std::unique_ptr<SettingsXml::StartElements> m_ingame;
    // The record GetLevel hands out while the level list is empty.
    sLevel m_emptyLevel;
    mutable bool m_emptyLevelsLogged = false;
};

// The settings lists of one kind of kitchen device for each of the three
// rows it can stand in (in a kitchen position's order: left, right,
// bottom), with the names of the elements they are read from: a place is
// an element whose name holds `place` followed by "left_", "right_" or
// "bottom_", a click zone one whose name holds `zone` followed by them.
struct sDeviceRows {
    const wchar_t* section; // the section's name, naming the lists in the load's log
    const wchar_t* place;
    const wchar_t* zone;
    std::vector<sPlace> TXML_params::*places[3];
    std::vector<sPlace> TXML_params::*zones[3];
    // One list for the three rows: the step offsets in the file order of
    // "InOut_left", "InOut_bottom" and "InOut_right".
    std::vector<sPoint> TXML_params::*inOut;
    std::vector<sDeviceAnim> TXML_params::*anims; // the "Device_" elements
    // The stoves' item points, one for each place element whatever its
    // row; null for the devices whose places have none.
    std::vector<sPoint> TXML_params::*itemPoints;
};

inline constexpr sDeviceRows kStoveRows = {
    L"Stoves",
    L"Stove_",
    L"Stove_Zone_",
    {&TXML_params::mStovePlacesLeft, &TXML_params::mStovePlacesRight, &TXML_params::mStovePlacesBottom},
    {&TXML_params::mStoveZonesLeft, &TXML_params::mStoveZonesRight, &TXML_params::mStoveZonesBottom},
    &TXML_params::mStoveStepOffsets,
    &TXML_params::mDeviceAnims,
    &TXML_params::mStoveItemPoints};

inline constexpr sDeviceRows kFoodUpgradeRows = {
    L"FoodsUpgrades",
    L"FoodsUpgrade_",
    L"FoodsUpgradeZone_",
    {&TXML_params::foodsUpgradePlacesLeft, &TXML_params::foodsUpgradePlacesRight,
     &TXML_params::foodsUpgradePlacesBottom},
    {&TXML_params::foodsUpgradeZonesLeft, &TXML_params::foodsUpgradeZonesRight, &TXML_params::foodsUpgradeZonesBottom},
    &TXML_params::foodsUpgradeInOut,
    &TXML_params::foodsUpgradeAnims,
    nullptr};

inline constexpr sDeviceRows kSingleMakerRows = {
    L"SimpleFoodMakers",
    L"SimpleFoodMaker_",
    L"SimpleFoodMakerZone_",
    {&TXML_params::simpleMakerPlacesLeft, &TXML_params::simpleMakerPlacesRight, &TXML_params::simpleMakerPlacesBottom},
    {&TXML_params::simpleMakerZonesLeft, &TXML_params::simpleMakerZonesRight, &TXML_params::simpleMakerZonesBottom},
    &TXML_params::simpleMakerInOut,
    &TXML_params::simpleMakerAnims,
    nullptr};

} // namespace Quill
