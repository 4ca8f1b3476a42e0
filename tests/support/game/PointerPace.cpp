#include "support/game/PointerPace.h"

#include "support/game/RobotTrace.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gametest {

namespace {

// Fitts's law, in seconds: the time to the target's start and the time per
// bit of the task's difficulty.
constexpr double kTravelBase = 0.10;
constexpr double kTravelPerBit = 0.15;
constexpr double kUpdatesPerSecond = 100.0;
// Where a wasted click lands: anywhere on the 800 x 600 screen but its
// edges, aimed as at a target of kWasteSide.
constexpr int kScreenWidth = 800, kScreenHeight = 600, kWasteMargin = 40, kWasteSide = 40;

// The share of the way a hand has come at time t (0 to 1) of its move: it
// starts and stops gently, fastest halfway, as a hand reaching for a point.
double ShareOfTheWay(double t) {
    return t * t * t * (10.0 + t * (-15.0 + 6.0 * t));
}

} // namespace

PointerPace::PointerPace(GameDriver& game, Kind kind) : game(game), kind(kind), wasteDraws(game.Seed()) {}

PointerPace::Kind PointerPace::Named(const char* name) {
    return name && std::string(name) == "skilled" ? Kind::Skilled : Kind::Average;
}

int PointerPace::DecisionTicks() const {
    return kind == Kind::Skilled ? kSkilledDecisionTicks : kind == Kind::Average ? kAverageDecisionTicks : 0;
}

int PointerPace::TravelTicks(int x, int y, int width, int height) const {
    const double distance = std::hypot(double(x - pointerX), double(y - pointerY));
    const double side = double(std::max(1, std::min(width, height)));
    const double seconds = kTravelBase + kTravelPerBit * std::log2(distance / side + 1.0);
    return std::max(1, int(std::lround(seconds * kUpdatesPerSecond)));
}

void PointerPace::Travel(int x, int y, int width, int height) {
    game.Ticks(DecisionTicks());
    const int fromX = pointerX, fromY = pointerY;
    const int travel = TravelTicks(x, y, width, height);
    lastTravelTicks = travel;
    lastTravelDistance = int(std::lround(std::hypot(double(x - fromX), double(y - fromY))));
    // A motion event every update on the way; they draw no frame of their
    // own (the driver draws what the game needs).
    for (int step = 1; step < travel; ++step) {
        const double share = ShareOfTheWay(double(step) / travel);
        const int px = fromX + int(std::lround((x - fromX) * share));
        const int py = fromY + int(std::lround((y - fromY) * share));
        if (px != pointerX || py != pointerY) {
            game.MouseMotion(px, py);
            pointerX = px;
            pointerY = py;
        }
        game.Ticks(1);
    }
}

void PointerPace::MaybeWaste() {
    if (kind != Kind::Average || std::uniform_int_distribution<int>(0, kActionsPerWaste - 1)(wasteDraws) != 0)
        return;
    // A spot of the size of a small device somewhere on the floor.
    const int x = std::uniform_int_distribution<int>(kWasteMargin, kScreenWidth - kWasteMargin)(wasteDraws);
    const int y = std::uniform_int_distribution<int>(kWasteMargin, kScreenHeight - kWasteMargin)(wasteDraws);
    Travel(x, y, kWasteSide, kWasteSide);
    game.MouseMotion(x, y);
    pointerX = x;
    pointerY = y;
    game.Ticks(1);
    RestForClick();
    NoteClick("wasted click");
    ++wasted;
}

// The pointer rests on its target until a click is allowed.
void PointerPace::RestForClick() {
    if (const int rest = lastClickTick + kClickGapTicks - game.Tick(); rest > 0)
        game.Ticks(rest);
}

void PointerPace::NoteClick(const char* what) {
    NoteInput(what);
    lastClickTick = game.Tick();
    lastClickX = pointerX;
    lastClickY = pointerY;
}

void PointerPace::Reach(int x, int y, int width, int height) {
    if (PersonsPace()) {
        MaybeWaste();
        Travel(x, y, width, height);
    }
    game.MouseMove(x, y);
    pointerX = x;
    pointerY = y;
    game.Ticks(1);
    if (PersonsPace())
        RestForClick();
}

void PointerPace::Click(int button) {
    NoteClick("click");
    game.Click(pointerX, pointerY, button);
}

void PointerPace::Key(int key) {
    game.Ticks(DecisionTicks());
    NoteInput(("key " + std::to_string(key)).c_str());
    game.Key(key);
}

// The trace's line for each input, from which the pace is measured: where,
// how far the pointer came from the last click and in how long, and the
// time since the last input.
void PointerPace::NoteInput(const char* what) {
    const int distance = int(std::lround(std::hypot(double(pointerX - lastClickX), double(pointerY - lastClickY))));
    Trace(game, std::string("input ") + what + " at " + std::to_string(pointerX) + "," + std::to_string(pointerY) +
                    " from last click " + std::to_string(distance) + " px, travel " +
                    std::to_string(lastTravelDistance) + " px in " + std::to_string(lastTravelTicks) +
                    " ticks, since last input " + std::to_string(game.Tick() - lastInputTick) + " ticks");
    lastInputTick = game.Tick();
    lastTravelTicks = 0;
    lastTravelDistance = 0;
}

} // namespace gametest
