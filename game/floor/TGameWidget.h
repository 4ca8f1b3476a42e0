#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

#include <string>
#include <vector>

class TGame;

namespace Quill {

class ButtonWidget;
class Task_dialog;

// The screen of the running level ("Game"). It makes the scene, hosts the
// level's menu button and its dialogs, passes the widget manager's ticks,
// frames, draws and input to the scene, and hears the end of the screens
// the scene opens over itself. The game manager ends it with 7 (won), 8
// (back to the map), 9 (restart) or 0 (left).
class TGameWidget : public Widget, public ButtonListener, public GameTheater::StageListener {
public:
    static constexpr int kWon = 7, kBackToMap = 8, kRestart = 9, kLeft = 0;

    TGameWidget();
    // Deletes the scene; the registry forgets it unless another scene has
    // taken its place meanwhile.
    ~TGameWidget() override;

    void AddedToManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void KeyDown(int keyCode) override;
    void MouseMove(int px, int py) override;
    // The scene takes the manager's signed click count: 1 left, 2 left
    // double, 3 middle, negative right.
    void MouseDown(int px, int py, int clickCount) override;
    void MouseUp(int px, int py, int clickCount) override;
    void MouseDrag(int px, int py) override;

    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
    void ButtonMouseLeave(int id) override;
    void StageFinished(std::wstring name, int code) override;

    // Opens the task dialog over the level (the level is stopped by then).
    void ShowTaskDialog();
    // Fades the playing music out and plays the track of the level's stage.
    void PlayLevelMusic();

    TGame* GetGame() const { return game; }
    ButtonWidget* GetMenuButton() const { return menuButton; }

    Task_dialog* taskDialog = nullptr;
    ButtonWidget* menuButton = nullptr;
    TGame* game = nullptr; // owned
    // The menu button's face in the small button picture: x, y, width, height.
    int buttonRect1[4] = {0, 0, 0, 0};
    std::vector<int> stageTracks;

private:
    void ReadButtonSettings();
    void CreateMenuButton();
};

} // namespace Quill
