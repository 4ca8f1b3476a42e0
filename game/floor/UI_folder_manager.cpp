/*
 * Builds the level's bar and passes ticks, drawing and hover resets on to its folders in the order
 * they were added. Build fills the folder list and creates the particle effects; before it runs,
 * the loops find an empty list and the particle calls are skipped on a null pointer. The manager
 * owns the folders and the particles until its destructor, while CollectObjects only lends out the
 * same folder pointers. Messages have a drawing pass of their own, so they can lie over all that
 * Draw puts down.
 */
#include "game/floor/UI_folder_manager.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "game/floor/Staffs_UI_button.h"
#include "game/floor/TGame.h"
#include "game/floor/Task_UI_tablo.h"
#include "game/floor/UI_button.h"
#include "game/menus/Help_UI_button.h"
#include "game/shell/BoundResources.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"

#include <algorithm>

namespace Quill {

namespace {

// The text keeps this far from the window's left and right edges, inside
// its frame.
constexpr int kFolderInfoMargin = 30;

} // namespace

UI_folder_manager::sUI_folder::sUI_folder() {
    zoneWidth = zoneHeight = 54;
}

UI_folder_manager::sUI_folder::~sUI_folder() = default;

void UI_folder_manager::sUI_folder::DrawInfoWindow(Graphics* g, QuillImage* window, QuillFont* font, int x, int y,
                                                   const std::wstring& text, int alpha) {
    if (!font)
        return;
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    if (window)
        g->DrawImage(window, x, y);
    g->SetFont(font);
    const int width = window ? window->GetWidth() : 0, height = window ? window->GetHeight() : 0;
    // A few words stand in the middle of the window, a longer note fills it.
    const int textWidth = width - kFolderInfoMargin * 2;
    const int textHeight = g->GetWordWrappedHeight(text, textWidth, -1, 0);
    // A window 100 high with text 40 high starts the text 30 down; text 120 high would give -10,
    // which the clamp turns into 0, so long notes start at the window's top edge.
    const int top = y + std::max((height - textHeight) / 2, 0);
    g->WriteWordWrapped(Rect(x + kFolderInfoMargin, top, textWidth, height), text, -1, 0);
    g->SetColorizeImages(false);
    g->PopState();
}

UI_folder_manager::~UI_folder_manager() {
    for (sUI_folder* folder : folders)
        delete folder;
    if (particles)
        particles->Release();
    delete particles;
}

// Meant to run once per manager: the order of the calls fixes the indices GetFolderValue takes, 0
// staff, 1 task board, 2 help.
void UI_folder_manager::Build() {
    AddStaffButton(0);
    AddTaskBoard();
    AddHelpButton();
    effectsOn = false;
    particles = new TParticleManager();
    particles->Init();
}

void UI_folder_manager::AddStaffButton(int index) {
    auto* button = new Staffs_UI_button();
    button->Init(index);
    folders.push_back(button);
}

void UI_folder_manager::AddTaskBoard() {
    auto* board = new Task_UI_tablo();
    board->Setup();
    folders.push_back(board);
}

void UI_folder_manager::AddHelpButton() {
    auto* button = new Help_UI_button();
    button->Init(0);
    button->SetAlwaysAvailable();
    folders.push_back(button);
}

void UI_folder_manager::Update() {
    const TGame* scene = TInstances::Get()->game;
    // Without a scene the folders still tick. A stopped scene holds only them; the particles below
    // run on.
    if (!scene || !scene->stopped)
        for (sUI_folder* folder : folders)
            folder->Tick();
    if (effectsOn && particles)
        particles->Update();
}

void UI_folder_manager::UpdateFlying(float elapsed) {
    if (effectsOn && particles)
        particles->UpdateFlying(elapsed);
}

void UI_folder_manager::Draw(Graphics* g) {
    for (sUI_folder* folder : folders)
        folder->Draw(g);
    // Folders share this Graphics, so the colour goes back to opaque white before the particles
    // draw.
    g->SetColor(Color(255, 255, 255, 255));
    if (particles)
        particles->Draw(g);
}

void UI_folder_manager::DrawMessages(Graphics* g) {
    for (sUI_folder* folder : folders)
        folder->DrawMessage(g);
}

void UI_folder_manager::CollectObjects(std::vector<Object*>& list) const {
    list.insert(list.end(), folders.begin(), folders.end());
}

void UI_folder_manager::ClearHover() {
    for (sUI_folder* folder : folders)
        folder->hovered = false;
}

void UI_folder_manager::RefreshOpenFolders() {
    for (sUI_folder* folder : folders)
        if (folder->open)
            folder->Refresh(true);
}

// An index out of range gives -1, which is also the value a folder starts with.
int UI_folder_manager::GetFolderValue(int index) const {
    return index >= 0 && index < int(folders.size()) ? folders[size_t(index)]->value : -1;
}

void UI_folder_manager::RefundRunningPurchases() {
    TGame* scene = TInstances::Get()->game;
    if (!scene)
        return;
    // Folders that are not a UI_button are skipped. Clearing paidPrice makes a second call pay
    // nothing, while busy stays set and the purchase goes on.
    for (sUI_folder* folder : folders)
        if (auto* button = dynamic_cast<UI_button*>(folder); button && button->busy && button->paidPrice > 0) {
            scene->AddMoney(button->paidPrice);
            button->paidPrice = 0;
        }
}

} // namespace Quill
