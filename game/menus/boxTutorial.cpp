#include "game/menus/boxTutorial.h"

#include "framework/graphics/Graphics.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Profile.h"

namespace Quill {

boxTutorial::boxTutorial(int stepShown, TGame* /*scene*/) : step(stepShown) {
    LoadWindow();
}

void boxTutorial::Draw(Graphics* g) {
    const int drop = DrawWindow(g);
    if (FONT_ARIAL_20) {
        g->SetFont(FONT_ARIAL_20);
        g->WriteString(Text(L"IDS_BOX_TUTORIAL_TITLE", L"Closing time"), mStartX + mTitleX,
                       mStartY + mTitleY + drop, -1, 0);
    }
    if (FONT_ARIAL_12) {
        g->SetFont(FONT_ARIAL_12);
        g->WriteString(Text(L"IDS_BOX_TUTORIAL_TEXT", L"Click the leftover food to throw it in the box!"),
                       mStartX + mTextX, mStartY + mTextY + drop, -1, 0);
    }
    g->SetColorizeImages(false);
}

void boxTutorial::ButtonDepress(int id) {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->SetInt(L"boxTutorial", 1);
    profile->SaveUser();
    QuitStyleDialog::ButtonDepress(id);
}

} // namespace Quill
