// The map's layout: positions, competitor cafés, points, bonus panels,
// souvenirs and fireworks from "settings_ingame.xml", then "settings.xml".
// A value the files leave out stays as the screen was built (zero).
#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "game/map/worldmap/Map.h"

#include <string>

namespace Quill {

namespace {

constexpr const char* kIngamePath = "data/properties/settings_ingame.xml";
constexpr const char* kSettingsPath = "data/properties/settings.xml";

// A missing attribute gives 0. An element that is present but lacks an attribute therefore sets
// its field to 0, while a missing element leaves the field alone.
int Int(const XMLElement& e, const wchar_t* name) {
    const auto it = e.attributes.find(name);
    int value = 0;
    if (it != e.attributes.end())
        StringToInt(it->second, &value);
    return value;
}

// Goes through Int, so positions are whole numbers; the flare delays, which need fractions, are
// parsed separately.
float Float(const XMLElement& e, const wchar_t* name) {
    return float(Int(e, name));
}

std::wstring Text(const XMLElement& e, const wchar_t* name) {
    const auto it = e.attributes.find(name);
    return it == e.attributes.end() ? std::wstring() : it->second;
}

// A point's place and where its info window stands.
Map::sPoint ReadPoint(const XMLElement& e, int dx, int dy) {
    Map::sPoint point;
    // The shift applies to the point alone: x 100 with dx 18 gives 118, while the window position
    // is taken as written.
    point.mX = float(Int(e, L"x") + dx);
    point.mY = float(Int(e, L"y") + dy);
    point.mWindX = Int(e, L"wind_x");
    point.mWindY = Int(e, L"wind_y");
    return point;
}

Rect PicRect(const XMLElement& e) {
    return Rect(Int(e, L"pic_x"), Int(e, L"pic_y"), Int(e, L"pic_wid"), Int(e, L"pic_hei"));
}

// Matches the part anywhere in the name, so numbered elements are all accepted and the number
// itself is not looked at.
bool NameHas(const std::wstring& name, const wchar_t* part) {
    return name.find(part) != std::wstring::npos;
}

// Calls visit with every start element of the file; a file that cannot be
// opened is skipped with a log line, and reading ends at the first element
// the reader cannot deliver.
template <class Visit> void ReadFile(const char* path, Visit visit) {
    XMLParser reader;
    if (!reader.OpenFile(std::string(path)) || reader.HasFailed()) {
        KMiscTools::log("Map: WARNING : cannot read \"%s\"; its layout values stay unset", path);
        return;
    }
    // One element is reused for the whole file, so visit has to copy whatever it wants to keep.
    XMLElement element;
    while (reader.NextElement(&element))
        if (element.type == XMLElement::TYPE_START)
            visit(element);
}

// Without an application the reference stays empty, and the layout is still read.
ImageRef SharedImage(const std::wstring& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

// Slot 0 is the x of the number, 1 the x of the score, and 2 to 4 the list's x, y and row
// distance. An element with another name changes nothing.
void ReadCompsLayout(const XMLElement& e, std::array<int32_t, 5>& layout) {
    if (e.value == L"Num") {
        layout[0] = Int(e, L"x");
    } else if (e.value == L"Score") {
        layout[1] = Int(e, L"x");
    } else if (e.value == L"List") {
        layout[2] = Int(e, L"x");
        layout[3] = Int(e, L"y");
        layout[4] = Int(e, L"dy");
    }
}

} // namespace

// To be called once per map: panels, points, souvenirs and flares are appended to their lists, so
// a second call would double them.
void Map::ReadLayout() {
    AddFixedPanels();
    ReadIngameLayout();
    ReadMapLayout();
}

// The first-place trophy and the story cup have no pictures and are never
// drawn; the two arcade cups are the only panels of their modes.
void Map::AddFixedPanels() {
    // Creates a panel with new and returns a plain pointer, which the caller puts in a list;
    // nothing here deletes it. Pictures, shadow and icon size are left for the caller to fill in.
    auto fixed = [](int32_t x, int32_t y, Rect pic, int32_t dx, int32_t dy, int32_t arrow) {
        auto* panel = new sBonusPanel();
        panel->mTop = 1;
        panel->mX = x;
        panel->mY = y;
        panel->mPicRect = pic;
        panel->mWindowDx = dx;
        panel->mWindowDy = dy;
        panel->mArrowPos = arrow;
        return panel;
    };
    mTop1Bonuses.push_back(fixed(677, 420, Rect(6, 17, 112, 155), -120, 130, 1));
    mStoryCupBonuses.push_back(fixed(7, 420, Rect(6, 17, 112, 155), 120, -130, -1));
    // Adds the pictures and the shadow to a fixed panel. The arrow side follows from x: the
    // survival cup at 663 is past 400 and gets 1, the relax cup at 2 gets -1.
    auto cup = [&](int32_t x, Rect pic, int32_t dx, const wchar_t* won) {
        sBonusPanel* panel = fixed(x, 96, pic, dx, 130, x > 400 ? 1 : -1);
        panel->mImageNotWon = SharedImage(L"data/map/gui/map/bonuses/cup_surv_relax_0");
        panel->mImageWon = SharedImage(won);
        // The large view uses the same picture as the won cup, unlike the story bonuses, which
        // have a third one.
        panel->mImageBig = SharedImage(won);
        panel->mIconWidth = panel->mIconHeight = 64;
        panel->mShadowX = x;
        panel->mShadowY = 96;
        panel->mShadowPicRect = Rect(12, 11, 73, 100);
        return panel;
    };
    mSurvivalCupBonuses.push_back(cup(663, Rect(0, 0, 112, 155), -330, L"data/map/gui/map/bonuses/cup_survival"));
    mRelaxCupBonuses.push_back(cup(2, Rect(0, 0, 128, 128), 160, L"data/map/gui/map/bonuses/cup_relax"));
}

// Takes a single value from this file, the last level, which caps what the play button may start.
void Map::ReadIngameLayout() {
    ReadFile(kIngamePath, [this](const XMLElement& e) {
        if (e.section == L"Settings/Stages" && e.value == L"GameComplete")
            mGameCompleteLevel = Int(e, L"level_compl_ind");
    });
}

void Map::ReadMapLayout() {
    ReadFile(kSettingsPath, [this](const XMLElement& e) { ReadMapElement(e); });
}

// Handles one start element: the section path picks the group and the element's name picks the
// field. Entries of a list are appended as they come, so their order in the file becomes their
// index.
void Map::ReadMapElement(const XMLElement& e) {
    const std::wstring s(e.section);
    const std::wstring& n = e.value;
    if (s == L"Settings/Buttons") {
        // Shared by the main menu and awards buttons when Resize places them.
        if (n == L"Big_1")
            mBigButtonRect1 = PicRect(e);
    } else if (s == L"Settings/Map") {
        if (n == L"Brand_anim_score") {
            // Counted in updates; a waiting level start later replaces calc_time with a shorter
            // one.
            mBrandFreezeTime = Int(e, L"freeze_time");
            mBrandCalcTime = Int(e, L"calc_time");
        } else if (n == L"List") {
            mListBgPos = {Int(e, L"bg_x"), Int(e, L"bg_y")};
            mListPos = {Int(e, L"list_x"), Int(e, L"list_y")};
            mUi2Pos = {Int(e, L"ui_2_x"), Int(e, L"ui_2_y")};
        } else if (n == L"MainMenu") {
            mMainMenuPos = {Int(e, L"x"), Int(e, L"y")};
        } else if (n == L"Start") {
            mPlayPos = {Int(e, L"x"), Int(e, L"y")};
            mPlayPicRect = PicRect(e);
        } else if (n == L"Awards") {
            mAwardsPos = {Int(e, L"x"), Int(e, L"y")};
            mAwardsPicRect = PicRect(e);
        } else if (n == L"Room_1" || n == L"Room_2" || n == L"Room_3") {
            // The last character gives the index: "Room_1" is 0 and "Room_3" is 2. The test above
            // lets no other ending through, which keeps it inside the arrays.
            const size_t view = size_t(n.back() - L'1');
            mPageButtonPos[view] = {Int(e, L"x"), Int(e, L"y")};
            mPageButtonRects[view] = PicRect(e);
        } else if (n == L"Souvenirs") {
            mSouvenirCols = Int(e, L"cols");
            mSouvenirRows = Int(e, L"rows");
            mSouvenirDelay = Int(e, L"delay");
        } else if (n == L"Bonuses") {
            mWindPicRect =
                Rect(Int(e, L"wind_pic_x"), Int(e, L"wind_pic_y"), Int(e, L"wind_pic_wid"), Int(e, L"wind_pic_hei"));
            mInfoHideDelay = Int(e, L"window_go_back_delay");
            mShadowAlpha = Int(e, L"shadow_alpha");
        } else if (n == L"Tutorial") {
            // The wait before every tutorial step, not just before the first.
            mTutorialDelay = Int(e, L"delay_1");
        }
    } else if (s == L"Settings/Map/Comps_Story" || s == L"Settings/Map/Comps_Survival" ||
               s == L"Settings/Map/Comps_Relax") {
        const bool story = s == L"Settings/Map/Comps_Story", survival = s == L"Settings/Map/Comps_Survival";
        // Gets every element of the section, the CPU_ rows included, since their names match none
        // of the three it looks for.
        ReadCompsLayout(e, story ? mCompsLayoutStory : survival ? mCompsLayoutSurvival : mCompsLayoutRelax);
        if (NameHas(n, L"CPU_")) {
            sComp row;
            if (story) {
                // Story rows have no name in this list, only a rating. The attribute's spelling
                // has to stay as it is in the settings file, or every score would read as 0.
                row.mScore = Int(e, L"Raiting");
                mCompsStory.push_back(row);
            } else {
                row.mName = Text(e, L"Name");
                // Money in the other two modes goes into the same field as the story rating.
                row.mScore = Int(e, L"Money");
                (survival ? mCompsSurvival : mCompsRelax).push_back(row);
            }
        }
    } else if (s == L"Settings/Map/Souvenirs" && NameHas(n, L"S_")) {
        // The four souvenir lists run in parallel, each gaining one entry here, so an index means
        // the same souvenir in all of them. Skipping one push would shift the later entries.
        mSouvenirNames.push_back(Text(e, L"img"));
        mSouvenirPos.push_back({Float(e, L"x"), Float(e, L"y")});
        mSouvenirPhotoPos.push_back({Float(e, L"photo_x"), Float(e, L"photo_y")});
        std::vector<PointF> texts;
        // Reads text1_x, text1_y up to text9_x, text9_y. There are nine entries for every
        // souvenir, and those the file leaves out stand at 0, 0.
        for (int i = 1; i <= 9; ++i) {
            const std::wstring prefix = L"text" + std::to_wstring(i);
            texts.push_back({Float(e, (prefix + L"_x").c_str()), Float(e, (prefix + L"_y").c_str())});
        }
        mSouvenirTextPos.push_back(texts);
    } else if (s == L"Settings/Map/Points" && NameHas(n, L"Point_")) {
        // A story point's x, y is the top left of its picture.
        sPoint point = ReadPoint(e, 18, 21);
        point.mCpuIndex = Int(e, L"cpu_index");
        point.mLevelIndex = Int(e, L"level_index");
        mMapPointsStory.push_back(point);
        // Pushed together with the point so both share an index; the arrow centre does not get the
        // point's shift of 18 and 21.
        mArrowCentresStory.push_back({Int(e, L"arrow_c_x"), Int(e, L"arrow_c_y")});
    } else if (s == L"Settings/Map/Points_Surv_Relax" && NameHas(n, L"Point_")) {
        // These points are placed exactly as written and have neither a competitor nor a level
        // index read.
        mMapPointsSurvRelax.push_back(ReadPoint(e, 0, 0));
        mArrowCentresSurvRelax.push_back({Int(e, L"arrow_c_x"), Int(e, L"arrow_c_y")});
    } else if (s == L"Settings/Map/Point_params") {
        // The position in this table is the slot in mPointRects: "Complete_point" fills 0 and
        // "Trophy_gold" fills 4. Reordering the names would swap the pictures.
        static const wchar_t* const kNames[5] = {L"Complete_point", L"Curr_point", L"Incomplete_point",
                                                 L"Trophy_silver", L"Trophy_gold"};
        for (size_t i = 0; i < 5; ++i)
            if (n == kNames[i])
                mPointRects[i] = PicRect(e);
    } else if (s == L"Settings/Map/InfoWindow") {
        if (n == L"Moving") {
            mInfoMoving = {Int(e, L"x"), Int(e, L"y_1"), Int(e, L"y_2")};
        } else if (n == L"Zones") {
            mZones = {Int(e, L"x"), Int(e, L"y"), Int(e, L"wid"), Int(e, L"hei"), Int(e, L"dy")};
        } else if (n == L"Cafe_index") {
            mInfoCafeIndexPos = {Int(e, L"x_c"), Int(e, L"y_c")};
        } else if (n == L"Cafe_name") {
            mInfoCafeNamePos = {Int(e, L"x_c"), Int(e, L"y_c")};
        } else if (n == L"Cafe_score") {
            mInfoCafeScorePos = {Int(e, L"x_c"), Int(e, L"y_c"), Int(e, L"text_x_c"), Int(e, L"text_y_c")};
        } else if (n == L"Bonus_image") {
            mInfoBonusImagePos = {Int(e, L"x_c"), Int(e, L"y_c")};
        } else if (n == L"Arrow") {
            // The order sets the slots of mArrowLayout: the turning centre in 0 and 1, the two
            // arrow places in 2 to 5 and their bonus variants in 6 to 9.
            static const wchar_t* const kNames[10] = {L"rotate_c_x", L"rotate_c_y", L"r_x",       L"r_y",
                                                      L"l_x",        L"l_y",        L"bonus_r_x", L"bonus_r_y",
                                                      L"bonus_l_x",  L"bonus_l_y"};
            for (size_t i = 0; i < 10; ++i)
                mArrowLayout[i] = Int(e, kNames[i]);
        } else if (n == L"MaxLen") {
            mInfoMaxLen = Int(e, L"value");
        }
    } else if (s == L"Settings/Map/InfoWindow/Point_window") {
        // Writes the named attributes into consecutive slots from the given one on.
        auto put = [this](size_t at, const XMLElement& el, std::initializer_list<const wchar_t*> names) {
            for (const wchar_t* name : names)
                mPointWindowLayout[at++] = Int(el, name);
        };
        // The groups lie end to end: 0-1, 2-5, 6-9, 10-13, 14-21, 22-23 and 24-25. Another name in
        // one group would overwrite the start of the next unless all later starts are moved.
        if (n == L"Level")
            put(0, e, {L"c_x", L"c_y"});
        else if (n == L"Time")
            put(2, e, {L"text_c_x", L"text_c_y", L"value_x", L"value_y"});
        else if (n == L"Brand")
            put(6, e, {L"text_c_x", L"text_c_y", L"value_x", L"value_y"});
        else if (n == L"SmilesNum")
            put(10, e, {L"text_c_x", L"text_c_y", L"value_x", L"value_y"});
        else if (n == L"BestTime")
            put(14, e,
                {L"text_c_x", L"text_c_y", L"value_x", L"value_y", L"name_x", L"name_y", L"text_name_c_x",
                 L"text_name_c_y"});
        else if (n == L"Trophy")
            put(22, e, {L"x", L"y"});
        else if (n == L"Text_Surv_Relax")
            put(24, e, {L"text_c_x", L"text_c_y"});
    } else if (s == L"Settings/Map/Bonuses" && NameHas(n, L"Bonus_")) {
        // Panels are numbered by their order in the file, not by their names.
        auto* panel = new sBonusPanel();
        // Taken before the panel joins the list, so the first panel is 1 and loads bonus_1_0,
        // bonus_1_1 and bonus_1_2. Moving an element in the file changes which pictures it gets.
        const int number = int(mBonuses.size()) + 1;
        // The order matches the last digit of the file name: 0 not won, 1 won, 2 large.
        ImageRef* images[3] = {&panel->mImageNotWon, &panel->mImageWon, &panel->mImageBig};
        for (int i = 0; i < 3; ++i)
            *images[i] = SharedImage(FormatWideString(L"data/map/gui/map/bonuses/bonus_%d_%d", number, i));
        panel->mTop = Int(e, L"top");
        panel->mX = Int(e, L"x");
        panel->mY = Int(e, L"y");
        panel->mPicRect = PicRect(e);
        panel->mWindowDx = Int(e, L"window_dx");
        panel->mWindowDy = Int(e, L"window_dy");
        panel->mArrowPos = Int(e, L"arrow_pos");
        panel->mShadowX = Int(e, L"shadow_x");
        panel->mShadowY = Int(e, L"shadow_y");
        panel->mShadowPicRect = Rect(Int(e, L"shadow_pic_x"), Int(e, L"shadow_pic_y"), Int(e, L"shadow_pic_wid"),
                                     Int(e, L"shadow_pic_hei"));
        // The icon size is fixed, as for the cups, and is not read from the settings.
        panel->mIconWidth = panel->mIconHeight = 64;
        mBonuses.push_back(panel);
    } else if (s == L"Settings/Map/NewStage_Flare") {
        if (n == L"Big_Flare") {
            // Measured from the souvenir spot of the new stage, as are the small flares' offsets.
            mBigFlareOffset = {Int(e, L"dx"), Int(e, L"dy")};
        } else if (NameHas(n, L"Small_Flare_")) {
            // The offset and the delay are pushed as a pair, because the fireworks read both lists
            // with one index.
            mSmallFlareOffsets.push_back({Int(e, L"dx"), Int(e, L"dy")});
            double dt = 0;
            // Parsed as a fraction and multiplied by 100 when compared with the passes: 1.5 bursts
            // at the 150th pass. If nothing is parsed, the starting 0 remains and the flare bursts
            // at once.
            StringToDouble(Text(e, L"dt"), &dt);
            mSmallFlareDelays.push_back(dt);
        }
    }
}

} // namespace Quill
