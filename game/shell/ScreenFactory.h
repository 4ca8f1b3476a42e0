#pragma once

namespace Quill {

class TMainMenu_Parent;
class Widget;

// How the game flow makes its screens: one maker per screen name, so the
// main menu's host and the game manager never name a screen's class and a
// screen can be replaced without touching them. Each new screen belongs to
// the caller, which pushes it on the stage under that name.
namespace ScreenFactory {

// "MainMenu", hosted by the parent.
Widget* MakeMainMenu(TMainMenu_Parent* parent);
// "Map"; the flag tells it that every story level is won.
Widget* MakeMap(bool campaignFinished);
// "Comics": the story comics of that number.
Widget* MakeComics(int number);
// "Game": the running level, whose scene it makes.
Widget* MakeGame();

// Deletes a screen that has left the stage at the end of the main loop's
// pass: it may still be running the call that ended it. Screens live only
// in a running application.
void DeleteLater(Widget* screen);

} // namespace ScreenFactory

} // namespace Quill
