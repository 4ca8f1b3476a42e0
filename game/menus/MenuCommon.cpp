/*
 * Small helpers that menu screens use for pictures, texts, sounds, cursors, button styling and
 * keyframe values. Those that need the application or the sound player check for it first and fall
 * back to an empty picture, the given text or doing nothing. None of them keeps state between
 * calls.
 */
#include "game/menus/MenuCommon.h"

#include "framework/app/QuillAppBase.h"
#include "framework/properties/QuillProperties.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/shell/BoundResources.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill::menus {

const int kLabelColours[2][3] = {{255, 255, 255}, {251, 194, 255}};

ImageRef Picture(const std::wstring& path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

std::wstring Text(const wchar_t* id, const wchar_t* fallback) {
    QuillAppBase* app = GetApp();
    return app && app->GetStrings() ? app->GetStrings()->GetString(id, fallback) : std::wstring(fallback);
}

void PlayEffect(int32_t effect) {
    if (TSoundPlayer* player = TInstances::Get()->soundPlayer)
        player->PlaySound(effect, true);
}

void SetCustomCursor(int cursor) {
    QuillAppBase* app = GetApp();
    if (app && app->GetCustomCursorsEnabled())
        app->SetCursor(cursor);
}

// The button receives plain pointers, so the caller has to keep the pictures alive. One cel
// rectangle serves all three states, so the three pictures need the same layout.
void StyleButton(ButtonWidget* button, QuillImage* normal, QuillImage* over, QuillImage* down, const Rect& cel) {
    button->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    button->SetColors(kLabelColours, 2);
    button->buttonImage = normal;
    button->overImage = over;
    button->downImage = down;
    button->normalRect = button->overRect = button->downRect = cel;
    button->showHandCursor = true;
}

// A channel index past the end of the running list yields the fallback.
float Channel(const TKeyframeAnimator& animator, size_t channel, float fallback) {
    return animator.running.size() > channel ? animator.running[channel].value : fallback;
}

bool KeysLeft(const TKeyframeAnimator& animator) {
    for (const TKeyframeAnimator::sChannel& channel : animator.running)
        if (channel.HasKeys())
            return true;
    return false;
}

} // namespace Quill::menus
