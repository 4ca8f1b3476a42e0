/*
 * Runs a modal window in which the player picks one new look for the room's floor, walls or
 * tables. The bits of offeredButtons steer it: the constructor sets the tab bits from the profile,
 * pressing a tab sets the bits of that part's two designs, and UpdateF turns the bits into button
 * visibility. Update moves the buttons with the panel, Draw paints the panel, arrows and header,
 * and DrawOverlay puts the texts over the buttons. Pointing at a design changes the room for the
 * moment and leaving it undoes that, until purchaseMade marks the look as bought.
 */
#include "game/devices/Inter_upg_Window.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorText.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"

#include <cstdlib>

namespace Quill {

namespace {

// The room's upgrade buttons of the parts.
constexpr int kWallsButton = 1, kFloorButton = 2, kTablesButton = 3;
// Tabs and room buttons are numbered in different orders: the floor is tab 0 but room button 2. Go
// through kDesignTable to get from one to the other.
constexpr int kFloorTab = 0, kWallsTab = 1, kTablesTab = 2;
// Design bits start at 3 while design button ids start at 4, so design i has bit 3 + i and id 4 +
// i.
constexpr int kTabBits = 3;

// Row i belongs to the button with id 4 + i. The rows must stay in pairs, in tab order with the
// left design first, because other code finds a part's designs at 2 * tab and 2 * tab + 1.
struct Design {
    int part;      // the tab of its part
    int button;    // the room's upgrade button
    // Floor and walls sell levels 1 and 2, the tables 2 and 3, since a table's plain look is
    // already number 1.
    int level;     // the level bought
    int offsetY;   // from its tab's point
    bool leftSide; // the left one of the pair
};
// Buttons 4 to 9: floor designs above their tab, walls below theirs (the
// walls tab stands at the top of the room), tables above; each pair clear
// of the HUD's boards above it.
constexpr Design kDesignTable[Inter_upg_Window::kDesigns] = {
    {kFloorTab, kFloorButton, 1, -40, true},   {kFloorTab, kFloorButton, 2, -40, false},
    {kWallsTab, kWallsButton, 1, 57, true},    {kWallsTab, kWallsButton, 2, 57, false},
    {kTablesTab, kTablesButton, 2, -38, true}, {kTablesTab, kTablesButton, 3, -38, false},
};
// A pair of design buttons stands centred on its tab, this far apart.
constexpr int kDesignGap = 10;
// The label under each arrow.
constexpr int kLabelX = 64, kLabelY = 7, kWallsLabelY = 20;

// A tab's info card, placed from the tab's point so that it moves with
// it, and its two lines, centred in the card with a line's gap between.
struct Description {
    const wchar_t* first;
    const wchar_t* second;
};
constexpr int kCardX = 128, kCardY = 24;
constexpr Description kDescriptions[Inter_upg_Window::kTabs] = {
    {L"Increase", L"customer patience."},
    {L"Burgers sell", L"for more coins."},
    {L"Increase the amount", L"of customer tips."},
};

TGame* Scene() {
    return TInstances::Get()->game;
}

TInterier_Manager* Room() {
    TGame* scene = Scene();
    return scene ? scene->interior : nullptr;
}

// The room's upgrade button of a part; null without a room.
TInterier_Manager::sUpgradeBttn* RoomButton(int button) {
    TInterier_Manager* room = Room();
    return room ? room->GetUpgradeButton(button) : nullptr;
}

// The picture list of the walls or the floor; null for other buttons.
std::vector<ImageRef>* PartPictures(int button) {
    TInterier_Manager* room = Room();
    if (!room)
        return nullptr;
    // The tables have no picture list here; their looks are previewed by reloading a table
    // instead.
    TInterier_Manager::sUpgrade* part = button == kWallsButton   ? room->wallsPart
                                        : button == kFloorButton ? room->floorPart
                                                                 : nullptr;
    return part ? &part->pictures : nullptr;
}

// The part of the button shows its picture `picture` (0 the one it had),
// lit while a design is pointed at.
void Preview(int button, int picture, bool lit) {
    if (TInterier_Manager::sUpgradeBttn* b = RoomButton(button)) {
        b->previewIndex = picture;
        b->highlighted = lit;
    }
}

// The walls' level also picks the door's picture.
void SetWallsLevel(int level) {
    TInterier_Manager* room = Room();
    if (room && room->wallsPart)
        room->wallsPart->level = level;
}

Table* FirstTable() {
    TGame* scene = Scene();
    return scene && scene->tables && !scene->tables->tables.empty() ? scene->tables->tables.front() : nullptr;
}

int LevelValue(const wchar_t* key) {
    return GamePlay::Profile::Get()->GetLevelValue(key, false);
}

// A picture that is not there measures 0, so the layout still works without it.
int Width(const ImageRef& picture) {
    return picture.Get() ? picture.Get()->GetWidth() : 0;
}

int Height(const ImageRef& picture) {
    return picture.Get() ? picture.Get()->GetHeight() : 0;
}

// Keeps only the bought design's picture of a part: the others go, so
// their images are let go.
void KeepBoughtPicture(std::vector<ImageRef>* list, int bought) {
    // An index outside 0 to 2, or one the list does not reach, leaves the list as it is.
    if (!list || bought < 0 || bought > 2 || size_t(bought) >= list->size())
        return;
    // The kept picture stays at its old index, so the bought level still selects it: with level 2
    // bought, entries 0 and 1 become empty and entry 2 keeps its picture.
    std::vector<ImageRef> kept(3);
    kept[size_t(bought)] = (*list)[size_t(bought)];
    *list = std::move(kept);
}

} // namespace

// ---------------------------------------------------------------------------
// TUpgradeBttn

TUpgradeBttn::TUpgradeBttn(QuillImage* image, int buttonId, ButtonListener* buttonListener)
    : ButtonWidget(buttonId, buttonListener), picture(image) {
    showHandCursor = true;
    // Draw takes the label's colour from row 0, or from row 1 while the mouse is over the button;
    // both are white, so pointing at it does not change the label.
    const int colours[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                               {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
    SetColors(colours, 6);
}

void TUpgradeBttn::Draw(Graphics* g) {
    if (noDraw)
        return;
    if (!picture) {
        ButtonWidget::Draw(g);
        return;
    }
    // A label without a font suppresses the whole button, picture included.
    if (!label.empty() && !font)
        return;
    const bool pressed = IsButtonDown();
    // The shift moves picture and label together and is taken back at the end, so that later
    // drawing is not displaced.
    if (pressed)
        g->Translate(pressedOffsetX, pressedOffsetY);
    g->SetColorizeImages(true);
    // The alpha works on the picture through colorizing; the label below is drawn in its own
    // colour and does not fade with it.
    g->SetColor(Color(255, 255, 255, alpha));
    g->DrawImage(picture, 0, 0);
    g->SetColorizeImages(false);
    if (font && !label.empty()) {
        g->SetFont(font);
        g->SetColor(GetColor(isOver ? 1 : 0));
        // The label is centred on the button: with a width of 100 and a text of 40 it starts at
        // 30, plus the label's own offset.
        g->DrawString(label, (width - font->StringWidth(label)) / 2 + labelOffsetX,
                      height / 2 + labelOffsetY - font->GetHeight() / 2);
    }
    if (pressed)
        g->Translate(-pressedOffsetX, -pressedOffsetY);
}

// ---------------------------------------------------------------------------
// Inter_upg_Window

Inter_upg_Window::Inter_upg_Window() : Dialog(kId) {
    isModal = true;
    buttonMode = 0;
    // The buttons get bare picture pointers, so the references are held in members for as long as
    // the buttons need them.
    tabPictures[0] = SharedPicture("data/upgrade/tab_floor");
    tabPictures[1] = SharedPicture("data/upgrade/tab_walls");
    pictures = {SharedPicture("data/upgrade/b_upgrade_small"), SharedPicture("data/upgrade/interior_info")};
    purchaseMade = false;
    for (int k = 0; k < kTabs; ++k) {
        // The walls tab has a picture of its own; floor and tables share the first one. The tab's
        // number is also its button id.
        partTabs[size_t(k)] = std::make_unique<DialogButton>(tabPictures[k == kWallsTab ? 1 : 0].Get(), k, this);
        partTabs[size_t(k)]->SetFont(FONT_ARIAL_12);
        partTabs[size_t(k)]->showHandCursor = true;
    }
    for (int i = 0; i < kDesigns; ++i) {
        designButtons[size_t(i)] = std::make_unique<TUpgradeBttn>(pictures[0].Get(), kFirstDesignId + i, this);
        designButtons[size_t(i)]->SetFont(FONT_ARIAL_12);
    }

    const TXML_params* settings = TInstances::Get()->settings;
    panel = std::make_unique<TKeyframeAnimator>();
    panel->image = SharedPicture("data/map/info_bonus");
    panel->baseX = settings ? settings->interierWindow.x : 0;
    panel->baseY = settings ? settings->interierWindow.y : 0;
    panel->SetPreset1();
    // The first target of the vertical channel is taken as the resting offset, which Drop later
    // subtracts. It can be read only after SetPreset1 has filled the channel; without keys it
    // stays 0.
    if (panel->running.size() > TKeyframeAnimator::kOffsetY && panel->running[TKeyframeAnimator::kOffsetY].HasKeys())
        restingOffset = int(panel->running[TKeyframeAnimator::kOffsetY].targets.front());

    for (int k = 0; k < kTabs; ++k) {
        auto arrow = std::make_unique<TKeyframeAnimator>();
        arrow->image = SharedPicture("data/upgrade/arrow");
        arrow->baseX = PointX(k);
        arrow->baseY = PointY(k);
        arrow->SetPreset12();
        arrow->Start();
        arrows[size_t(k)] = std::move(arrow);
    }

    using namespace GamePlay::ProfileKeys;
    const int floor = LevelValue(kFloorUpgLevel), walls = LevelValue(kWallUpgLevel),
              tables = LevelValue(kTablesUpgLevel);
    offeredButtons.reset();
    // A part is offered while its profile level is not above 0. The design bits stay clear until a
    // tab is pressed.
    offeredButtons[kFloorTab] = floor <= 0;
    offeredButtons[kWallsTab] = walls <= 0;
    offeredButtons[kTablesTab] = tables <= 0;

    // The part's list becomes the plain picture and the two designs, 0 to
    // 2, so that a preview only picks a number.
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
    // With one picture in the list beforehand, file number 2 lands at index 1 and number 3 at
    // index 2, which are the levels sold for floor and walls. In stage 1 the floor gets
    // client_floor_2 and client_floor_3 from data/stage_1.
    auto addDesigns = [&](int button, const char* name) {
        if (std::vector<ImageRef>* list = PartPictures(button))
            for (int design : {2, 3})
                list->push_back(SharedPicture(FormatString("data/stage_%d/%s_%d", stage, name, design).c_str()));
    };
    if (floor == 0)
        addDesigns(kFloorButton, "client_floor");
    if (walls == 0)
        addDesigns(kWallsButton, "walls");
}

Inter_upg_Window::~Inter_upg_Window() {
    // The scene's pointer is cleared only if it still names this window, so that one which has
    // taken its place stays registered.
    if (TGame* scene = Scene(); scene && scene->interiorWindow == this)
        scene->interiorWindow = nullptr;
}

// Without settings, or with fewer points than tabs, the coordinate is 0 and the tab falls back to
// the window's corner.
int Inter_upg_Window::PointX(int k) const {
    const TXML_params* settings = TInstances::Get()->settings;
    return settings && size_t(k) < settings->interierWindowUpgPoints.size()
               ? settings->interierWindowUpgPoints[size_t(k)].x
               : 0;
}

int Inter_upg_Window::PointY(int k) const {
    const TXML_params* settings = TInstances::Get()->settings;
    return settings && size_t(k) < settings->interierWindowUpgPoints.size()
               ? settings->interierWindowUpgPoints[size_t(k)].y
               : 0;
}

int Inter_upg_Window::Drop() const {
    // The result is 0 at rest. With a resting offset of 20 and a current value of -180 the panel
    // is 200 above its place, and the drop is -200.
    return int(panel->ValueOr(TKeyframeAnimator::kOffsetY, float(restingOffset))) - restingOffset;
}

int Inter_upg_Window::PanelAlpha() const {
    return int(panel->ValueOr(TKeyframeAnimator::kAlpha, 255.0f));
}

// Maps a bit of offeredButtons to its button: bits 0 to 2 are the tabs, and bit 5, for example, is
// designButtons[2], whose id is 6.
ButtonWidget* Inter_upg_Window::ButtonOfBit(int bit) const {
    return bit < kTabBits ? static_cast<ButtonWidget*>(partTabs[size_t(bit)].get())
                          : designButtons[size_t(bit - kTabBits)].get();
}

void Inter_upg_Window::Resize(int newX, int newY, int newWidth, int newHeight) {
    Dialog::Resize(newX, newY, newWidth, newHeight);
    for (int k = 0; k < kTabs; ++k) {
        const ImageRef& picture = tabPictures[k == kWallsTab ? 1 : 0];
        // The tabs are widgets beside the window, so the window's own position is added. The
        // arrows are painted inside the window's Draw and take the bare point.
        partTabs[size_t(k)]->Resize(PointX(k) + x, PointY(k) + y, Width(picture), Height(picture));
        arrows[size_t(k)]->baseX = PointX(k);
        arrows[size_t(k)]->baseY = PointY(k);
    }
}

void Inter_upg_Window::AddedToManager(WidgetManager* manager) {
    Dialog::AddedToManager(manager);
    for (int bit = 0; bit < 9; ++bit) {
        manager->AddWidget(ButtonOfBit(bit));
        // The buttons are not children of the window, so they must be put in front of it or the
        // window would cover them.
        manager->PutInfront(ButtonOfBit(bit), this);
    }
}

// The window owns the buttons, so the manager has to let go of them before the window destroys
// them.
void Inter_upg_Window::RemovedFromManager(WidgetManager* manager) {
    Dialog::RemovedFromManager(manager);
    for (int bit = 0; bit < 9; ++bit)
        manager->RemoveWidget(ButtonOfBit(bit));
}

void Inter_upg_Window::Update() {
    Dialog::Update();
    // Each arrow keeps rising and fading out, over and over, while the
    // window is open.
    for (auto& arrow : arrows) {
        if (arrow->IsFinished() && !arrow->closingStarted)
            arrow->Start();
        // A closed arrow needs its preset set again before it can start. Once the panel is
        // closing, closed arrows are left alone.
        if (arrow->closed && !panel->closingStarted) {
            arrow->SetPreset12();
            arrow->Start();
        }
    }
    LayoutButtons();
    FadeOpenDesigns();
}

// The tabs and designs ride with the panel's drop (the arrows stay).
void Inter_upg_Window::LayoutButtons() {
    const int d = Drop();
    const float scale = panel->ValueOr(TKeyframeAnimator::kScaleX, 1.0f);
    // While the panel is scaled, the buttons shift by a third of the width it lacks and widen by
    // twice that shift. At scale 0.5 a panel 300 wide gives D = 50 and grow = 100; at scale 1 both
    // are 0. Above scale 1 the shift turns negative, and abs keeps the widening positive.
    const int D = int((1.0f - scale) * float(Width(panel->image))) / 3;
    const int grow = 2 * std::abs(D);
    for (int k = 0; k < kTabs; ++k) {
        const ImageRef& picture = tabPictures[k == kWallsTab ? 1 : 0];
        partTabs[size_t(k)]->Resize(PointX(k) + D + x, PointY(k) + y + d, Width(picture) + grow, Height(picture));
    }
    const int buttonWidth = Width(pictures[0]);
    for (int i = 0; i < kDesigns; ++i) {
        const Design& design = kDesignTable[i];
        const int tabWidth = Width(tabPictures[design.part == kWallsTab ? 1 : 0]);
        // Where the pair begins, measured from the tab's left edge. For a tab of 200 and buttons
        // of 60 this is (200 - 120 - 10) / 2 = 35, so the buttons start at 35 and 105 and leave 35
        // free on the right. A pair wider than its tab gives a negative start and sticks out on
        // both sides.
        const int first = (tabWidth - 2 * buttonWidth - kDesignGap) / 2;
        const int px = PointX(design.part) + first + (design.leftSide ? 0 : buttonWidth + kDesignGap);
        const int py = PointY(design.part) + design.offsetY;
        designButtons[size_t(i)]->Resize(px + D + x, py + y + d, buttonWidth + grow, Height(pictures[0]));
    }
}

// The rectangle is measured from the window's corner and includes neither the window's position
// nor the panel's drop.
Rect Inter_upg_Window::DescriptionCard(int k) const {
    return Rect(PointX(k) + kCardX, PointY(k) + kCardY, Width(pictures[1]), Height(pictures[1]));
}

const wchar_t* Inter_upg_Window::DescriptionText(int k, int line) {
    return line == 0 ? kDescriptions[k].first : kDescriptions[k].second;
}

// Both lines centred across the card and, one under the other, down it.
Rect Inter_upg_Window::DescriptionLine(int k, int line) const {
    const Rect card = DescriptionCard(k);
    const int height = FONT_ARIAL_11 ? FONT_ARIAL_11->GetHeight() : 0;
    const int width = FONT_ARIAL_11 ? FONT_ARIAL_11->StringWidth(DescriptionText(k, line)) : 0;
    // With a card 60 high and a font of 14, the lines start 16 and 30 below the card's top.
    // Without the font the rectangle has no size and lies at the card's middle.
    return Rect(card.x + (card.width - width) / 2, card.y + (card.height - 2 * height) / 2 + line * height, width,
                height);
}

// The header greets with what the window is for; once a part is open, it
// says what its designs 1 and 2 do (the texts of the floor, the walls and
// the tables follow the greeting in the string table).
std::wstring Inter_upg_Window::HeaderKey() const {
    // Testing the left design's bit is enough, because OpenPart sets both bits of a pair together.
    // Open walls are pair 1 and give the key ending in 3.
    for (int pair = 0; pair < kTabs; ++pair)
        if (offeredButtons[size_t(kTabBits + 2 * pair)])
            return L"IDS_INTERIER_UPG_WINDOW_TEXT_" + std::to_wstring(pair + 2);
    return L"IDS_INTERIER_UPG_WINDOW_TEXT_1";
}

// The open part's two designs fade in together, opaque on the 13th tick.
void Inter_upg_Window::FadeOpenDesigns() {
    for (int pair = 0; pair < kTabs; ++pair) {
        const int bit = kTabBits + 2 * pair;
        if (!offeredButtons[size_t(bit)] || !offeredButtons[size_t(bit + 1)])
            continue;
        TUpgradeBttn& first = *designButtons[size_t(2 * pair)];
        TUpgradeBttn& second = *designButtons[size_t(2 * pair + 1)];
        // Steps of 20 reach 240 on the 12th tick; the 13th would give 260, so the alpha is set to
        // 255 and the fade marked as done. From then on the sum is still worked out but no longer
        // stored.
        const int a = first.alpha + fadeStep;
        if (a > 254 && !first.fadeDone) {
            first.fadeDone = second.fadeDone = true;
            first.alpha = second.alpha = 255;
        }
        if (!first.fadeDone)
            first.alpha = second.alpha = a;
        // OpenPart leaves at most one part open, so there is no other pair to look for.
        return;
    }
}

// Nothing can be pressed before the panel is nearly opaque.
void Inter_upg_Window::UpdateF(float fraction) {
    Dialog::UpdateF(fraction);
    panel->Update(fraction);
    for (auto& arrow : arrows)
        arrow->Update(fraction);
    // A button shows only if its bit is set and the panel has reached its input threshold. Bits
    // changed by a press therefore take effect on the next call.
    const bool shown = PanelAlpha() >= panel->inputThreshold;
    for (int bit = 0; bit < 9; ++bit)
        ButtonOfBit(bit)->visible = shown && offeredButtons[size_t(bit)];
}

void Inter_upg_Window::Draw(Graphics* g) {
    // Asks for DrawOverlay after the widgets, so that labels, numbers and description cards lie
    // over the buttons, which stand in front of this window.
    DeferOverlay(0);
    g->PushState();
    GraphicsStateGuard restore(*g);
    const int alpha = PanelAlpha();
    panel->Draw(g, -1, 0, 0);
    for (int k = 0; k < kTabs; ++k)
        if (offeredButtons[size_t(k)])
            arrows[size_t(k)]->Draw(g, alpha, 0, 0);
    const TXML_params* settings = TInstances::Get()->settings;
    // Without settings or the font the header is left out; panel and arrows have been drawn by
    // then.
    if (!settings || !FONT_ARIAL_11)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    g->SetFont(FONT_ARIAL_11);
    const std::wstring header = StringOf(HeaderKey().c_str());
    const sPicRect& r = settings->interierUpgradeTextPic;
    // The wrapped height centres the text in its box: a text 40 high in a box of 100 starts 30
    // down. A text taller than the box runs over equally at top and bottom.
    const int h = g->GetWordWrappedHeight(header, r.pic_wid, -1, 0);
    g->WriteWordWrapped(
        Rect(panel->baseX + r.pic_x, panel->baseY + r.pic_y + Drop() + (r.pic_hei - h) / 2, r.pic_wid, r.pic_hei),
        header, -1, 0);
    g->SetColorizeImages(false);
}

void Inter_upg_Window::DrawOverlay(Graphics* g) {
    const int alpha = PanelAlpha(), d = Drop();
    g->PushState();
    GraphicsStateGuard restore(*g);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    // Labels and numbers need this font, the descriptions further down another; if one is not
    // there, the other's texts are still drawn.
    if (FONT_ARIAL_GOLD_NUMS_SMALL) {
        g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
        const std::wstring label = StringOf(L"IDS_INTERIER_UPG_WINDOW_BTTN_TEXT");
        // The arrows' base stays fixed, so the panel's drop is added here to let the labels ride
        // along with the tabs.
        for (int k = 0; k < kTabs; ++k)
            if (offeredButtons[size_t(k)])
                g->WriteString(label, arrows[size_t(k)]->baseX + kLabelX,
                               arrows[size_t(k)]->baseY + d + (k == kWallsTab ? kWallsLabelY : kLabelY), -1, 0);
        for (int pair = 0; pair < kTabs; ++pair) {
            if (!offeredButtons[size_t(kTabBits + 2 * pair)] && !offeredButtons[size_t(kTabBits + 2 * pair + 1)])
                continue;
            // Each number in the middle of its button.
            const int numberDrop = (Height(pictures[0]) - FONT_ARIAL_GOLD_NUMS_SMALL->GetHeight()) / 2;
            const TUpgradeBttn& one = *designButtons[size_t(2 * pair)];
            const TUpgradeBttn& two = *designButtons[size_t(2 * pair + 1)];
            g->WriteString(L"1", one.x + one.width / 2, one.y + numberDrop, -1, 0);
            g->WriteString(L"2", two.x + two.width / 2, two.y + numberDrop, -1, 0);
            break;
        }
    }
    if (FONT_ARIAL_11) {
        g->SetFont(FONT_ARIAL_11);
        for (int k = 0; k < kTabs; ++k) {
            // This asks the tab itself and not its bit, so a card also waits until UpdateF finds
            // the panel opaque enough.
            if (!partTabs[size_t(k)]->visible)
                continue;
            const Rect card = DescriptionCard(k);
            if (QuillImage* picture = pictures[1].Get())
                g->DrawImage(picture, card.x, card.y);
            for (int line = 0; line < 2; ++line) {
                const Rect text = DescriptionLine(k, line);
                // The x passed is the middle of the line, as justification 0 centres the text on
                // it.
                g->WriteString(DescriptionText(k, line), text.x + text.width / 2, text.y, -1, 0);
            }
        }
    }
    g->SetColorizeImages(false);
}

// Opening a part closes the other two. The opened pair starts again from alpha 0, even if it was
// open before. Part 1, for example, sets bits 5 and 6 and resets designs 2 and 3.
void Inter_upg_Window::OpenPart(int part) {
    for (int pair = 0; pair < kTabs; ++pair) {
        const bool open = pair == part;
        offeredButtons[size_t(kTabBits + 2 * pair)] = open;
        offeredButtons[size_t(kTabBits + 2 * pair + 1)] = open;
        if (open)
            for (int i : {2 * pair, 2 * pair + 1}) {
                designButtons[size_t(i)]->alpha = 0;
                designButtons[size_t(i)]->fadeDone = false;
            }
    }
}

void Inter_upg_Window::ButtonDepress(int buttonId) {
    // Ids 0 to 2 open a part and 4 to 9 buy a design. Id 3 belongs to no button and is ignored, as
    // is anything outside these ranges.
    if (buttonId >= 0 && buttonId < kTabs) {
        OpenPart(buttonId);
        return;
    }
    if (buttonId >= kFirstDesignId && buttonId < kFirstDesignId + kDesigns)
        BuyDesign(buttonId);
}

// The window goes at once; the room takes the design, and play goes on.
void Inter_upg_Window::BuyDesign(int buttonId) {
    const Design& design = kDesignTable[buttonId - kFirstDesignId];
    // Set before the window closes, so that a mouse-leave arriving from here on does not put the
    // old look back.
    purchaseMade = true;
    // The steps below still use the panel, so the window must outlive this call.
    Dialog::ButtonDepress(buttonId);
    if (TInterier_Manager::sUpgradeBttn* button = RoomButton(design.button))
        button->ApplyUpgrade(design.level);
    panel->Start();
    if (TGame* scene = Scene())
        scene->ResumePlay();
    using namespace GamePlay::ProfileKeys;
    // The level is read back from the profile, so this has to follow ApplyUpgrade. The tables have
    // no picture list and need no such step.
    if (design.button == kFloorButton)
        KeepBoughtPicture(PartPictures(kFloorButton), LevelValue(kFloorUpgLevel));
    else if (design.button == kWallsButton)
        KeepBoughtPicture(PartPictures(kWallsButton), LevelValue(kWallUpgLevel));
}

void Inter_upg_Window::ButtonMouseEnter(int buttonId) {
    if (buttonId < kFirstDesignId || buttonId >= kFirstDesignId + kDesigns)
        return;
    const Design& design = kDesignTable[buttonId - kFirstDesignId];
    // The left design is picture 1 and the right one picture 2, the places the constructor gave
    // them behind the plain picture.
    const int picture = design.leftSide ? 1 : 2;
    if (design.button == kTablesButton) {
        if (Table* table = FirstTable()) {
            // Only the first table shows the preview. The flag tells ButtonMouseLeave that there
            // is a look to take back.
            table->looksPreview = true;
            table->ReloadLooks(design.level);
        }
        return;
    }
    Preview(design.button, picture, true);
    // The level is changed just for the preview, so that the door matches the walls;
    // ButtonMouseLeave sets it to 0 again.
    if (design.button == kWallsButton)
        SetWallsLevel(picture);
}

// Leaving a design puts the room back as it was, unless it was just bought.
void Inter_upg_Window::ButtonMouseLeave(int buttonId) {
    const bool design = buttonId >= kFirstDesignId && buttonId < kFirstDesignId + kDesigns;
    if (design && !purchaseMade) {
        const int button = kDesignTable[buttonId - kFirstDesignId].button;
        if (button == kFloorButton || button == kWallsButton)
            Preview(button, 0, false);
        // Level 0 is what the walls had before the preview, since their designs are on offer only
        // while they are not upgraded.
        if (button == kWallsButton)
            SetWallsLevel(0);
    }
    // The highlight goes whichever button was left, and after a purchase too; only the look itself
    // depends on purchaseMade.
    for (int button : {kWallsButton, kFloorButton})
        if (TInterier_Manager::sUpgradeBttn* b = RoomButton(button))
            b->highlighted = false;
    Table* table = FirstTable();
    // A bought table look stays. Otherwise the table returns to look 1, the plain one, and the
    // cleared flag keeps a later leave from reloading it again.
    if (table && table->looksPreview && !purchaseMade) {
        table->looksPreview = false;
        table->ReloadLooks(1);
    }
}

} // namespace Quill
