// Speech: texts typed letter by letter into the box at the bottom, the
// clicks that hurry and close them, and the blinking "CLICK TO CONTINUE"
// with its automatic click.
#include "game/map/comics/Comics.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "game/shell/BoundResources.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kTextLeft = 90; // the portrait stands left of the lines
constexpr int kAvatarLeft = 4, kAvatarBottomGap = 10;
constexpr float kHurried = 100.0f;
constexpr int kAutoClickTicks = 300;
constexpr int kBlinkTop = 255;
// The prompt's faintest alpha, and its gap above the bar's gold rim.
constexpr int kPromptFloor = 110, kPromptBottomGap = 10;

bool IsBreak(wchar_t c) {
    return c == L' ' || c == L',' || c == L'.' || c == L'!' || c == L'?';
}

} // namespace

void Comics::UpdateTexts() {
    std::vector<sText>& texts = Scene()->texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        sText& t = texts[i];
        if (t.startTime <= mSceneTime && !t.finished) {
            t.shown = true;
            if (t.onStart != 0) {
                const int action = t.onStart;
                t.onStart = 0;
                RunAction(action);
            }
            t.typed += t.speed;
        }
        // A shown text holds the scene until it is closed.
        if (t.shown && !t.finished) {
            mCurrentText = int(i);
            if (!t.dontStopScene)
                mPaused = true;
        }
    }
}

// Later shown texts wait until the first is closed: the box shows the
// first shown one, and it waits for a click once typed out.
void Comics::SettleShownText() {
    mCurrentText = -1;
    std::vector<sText>& texts = Scene()->texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        sText& t = texts[i];
        if (!t.shown)
            continue;
        mCurrentText = int(i);
        if ((t.text.empty() || t.typed >= float(t.text.size())) && t.startTime <= mSceneTime) {
            t.finished = true;
            mWaitingForClick = true;
        }
        return;
    }
}

// A first click completes the text being typed; a click on a complete text
// closes it. Only one text closes per click: the list changes under the walk.
void Comics::ClickTexts() {
    sScene* scene = Scene();
    if (!scene)
        return;
    std::vector<sText>& texts = scene->texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        sText& t = texts[i];
        if (t.shown && !t.finished) {
            t.speed = kHurried;
            mWaitingForClick = true;
            mBlinkAlpha = 0;
            if (!t.dontStopScene)
                mPaused = false;
        } else if (t.shown && t.finished) {
            mPaused = false;
            mWaitingForClick = false;
            if (mCurrentText == -1)
                continue;
            const int onEnd = t.onEnd;
            if (onEnd != 0)
                RunAction(onEnd);
            if (size_t(mCurrentText) < texts.size())
                texts.erase(texts.begin() + mCurrentText);
            mCurrentText = -1;
            return;
        }
    }
}

// Every tick: the blink turns at its ends, and a text read to its end
// without being hurried closes by itself after three seconds.
void Comics::UpdateBlink() {
    if (!mWaitingForClick) {
        mAutoClickCounter = 0;
        return;
    }
    if (updateCount % 2 == 0) {
        if (mBlinkAlpha >= kBlinkTop || mBlinkAlpha < 0)
            mBlinkStep = -mBlinkStep;
        mBlinkAlpha += mBlinkStep;
    }
    const sScene* scene = CurrentScene();
    const bool hurried = scene && std::any_of(scene->texts.begin(), scene->texts.end(),
                                              [](const sText& t) { return t.speed == kHurried; });
    if (!hurried)
        ++mAutoClickCounter;
    if (mAutoClickCounter >= kAutoClickTicks) {
        mAutoClickCounter = 0;
        MouseDown(width / 2, height / 2, 1);
    }
}

int Comics::FindLineBreak(const std::wstring& rest) const {
    QuillFont* font = FONT_CREDITS_WHITE;
    const int lineWidth = width - kTextLeft;
    int used = 0, count = 0, lastBreak = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (font)
            used += font->StringWidth(std::wstring(1, rest[i]));
        ++count;
        if (IsBreak(rest[i]))
            lastBreak = count;
        if (used >= lineWidth) {
            if (lastBreak > 0)
                return lastBreak;
            // A character wider than the line still takes a line of its own.
            return std::max(int(i), 1);
        }
    }
    return count;
}

void Comics::DrawTextBox(int index, Graphics* g) {
    const sText& t = CurrentScene()->texts[size_t(index)];
    QuillFont* font = FONT_CREDITS_WHITE;
    g->SetColor(Color(255, 255, 255));
    g->SetFont(font);

    const size_t total = t.text.size();
    const size_t typed = t.typed <= 0 ? 0 : t.typed >= float(total) ? total : size_t(t.typed);
    std::wstring visible = t.text.substr(0, typed);
    std::vector<std::wstring> lines;
    while (!visible.empty()) {
        const size_t length = size_t(FindLineBreak(visible));
        lines.push_back(visible.substr(0, length));
        visible.erase(0, length);
    }

    const int top = height - height * std::clamp(mTextAreaPercent, 0, 100) / 100;
    if (t.avatar >= 1 && t.avatar <= int(mAvatars.size())) {
        if (QuillImage* portrait = mAvatars[size_t(t.avatar) - 1].Get())
            g->DrawImage(portrait, kAvatarLeft, height - portrait->GetHeight() - kAvatarBottomGap);
    }
    const int lineHeight = font ? font->GetHeight() : 0;
    for (size_t i = 0; i < lines.size(); ++i)
        g->DrawString(lines[i], kTextLeft, top + int(i) * lineHeight);
}

void Comics::DrawClickToContinue(Graphics* g) {
    QuillFont* font = FONT_ARIAL_12;
    if (!font)
        return;
    static const std::wstring kText = L"CLICK TO CONTINUE";
    // Paper colour on the dark speech bar; the blink fades it down to a
    // floor rather than out, so the prompt reads at every moment.
    const int alpha = kPromptFloor + std::clamp(mBlinkAlpha, 0, kBlinkTop) * (255 - kPromptFloor) / kBlinkTop;
    g->PushState();
    GraphicsStateGuard restore(*g);
    g->SetColorizeImages(true);
    g->SetColor(Color(247, 230, 196, alpha));
    g->SetFont(font);
    g->DrawString(kText, width / 2 - font->StringWidth(kText) / 2, height - font->GetHeight() - kPromptBottomGap);
    g->SetColorizeImages(false);
}

} // namespace Quill
