#pragma once

// Devices of our own on the running floor: a probe takes whatever is sent
// to it and draws what it holds (or what its paint function draws); a
// probe kitchen stands at one of the kitchen's positions with up to three
// probes and notes the queue calls the scene makes.

#include "framework/graphics/Graphics.h"
#include "game/devices/Device_manager.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/TDevice.h"
#include "game/floor/TGame.h"
#include "support/game/SceneSupport.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace floortest {

class Probe : public Quill::TDevice {
public:
    Probe(float px, float py, int layer = 0) {
        x = px;
        y = py;
        frameWidth = 40;
        frameHeight = 30;
        drawLayer = layer;
        itemPositions = {{0, 0}};
    }
    ~Probe() override = default;

    void PutItem(int id) override {
        received.push_back(id);
        heldItem = id;
    }
    void RemoveItem(int id) override {
        if (heldItem == id)
            heldItem = -1;
    }
    // Takes whatever the hand holds when it holds nothing itself.
    void OnMouseDown() override {
        ++clicks;
        if (acceptsItems && heldItem == -1 && game->heldItemId != -1)
            game->SendHandObjectToDevice(this);
    }
    void Draw(Quill::Graphics* g) override {
        if (paint)
            paint(g);
        else if (heldItem != -1)
            DrawItem(g, heldItem, 0, 0, 0, false);
    }

    std::vector<int> received;
    int clicks = 0;
    bool acceptsItems = true;
    std::function<void(Quill::Graphics*)> paint;
};

// A kitchen of probes on the base of a real kitchen manager, so that code
// asking for that kind of manager meets one. Queue calls are only noted.
template <typename Base> class ProbeKitchenOn : public Base {
public:
    explicit ProbeKitchenOn(int kitchenType) { this->type = kitchenType; }
    ~ProbeKitchenOn() override {
        for (Probe* probe : probes)
            delete probe;
    }
    Probe* Add(float px, float py, int layer = 0) {
        probes.push_back(new Probe(px, py, layer));
        probes.back()->deviceIndex = int(probes.size()) - 1;
        return probes.back();
    }
    Quill::TDevice* GetDevice(int32_t slot) const override {
        return slot >= 0 && slot < int(probes.size()) ? probes[size_t(slot)] : nullptr;
    }
    void CollectDevices(std::vector<Quill::Object*>& list, bool) override {
        list.insert(list.end(), probes.begin(), probes.end());
    }
    void CancelQueuedOrders(int32_t slot) override { cancelled.push_back(slot); }
    void ClearQueuedOrders() override { ++queueClears; }
    void QueueOrder(int32_t slot) override { queued.push_back(slot); }

    std::vector<Probe*> probes;
    std::vector<int> cancelled, queued;
    int queueClears = 0;
};

// A kitchen of no kind the game knows: its probes are plain devices.
constexpr int kPlainKitchen = 9;
using ProbeKitchen = ProbeKitchenOn<Quill::Device_manager>;
// Stoves to the scene (an empty stove manager underneath).
using ProbeStoves = ProbeKitchenOn<Quill::Stove_manager>;

// Puts the kitchen at the position in place of the level's own manager
// there; the registry lists it in the same place.
template <typename Kitchen> Kitchen* InstallKitchen(TGame& scene, int position, Kitchen* kitchen) {
    Quill::Device_manager** slot = position == 0   ? &scene.managerPos0
                                   : position == 1 ? &scene.managerPos1
                                                   : &scene.managerPos2;
    kitchen->SetPosition(position);
    auto& managers = scene.deviceManager->managers;
    const auto listed = std::find(managers.begin(), managers.end(), *slot);
    if (*slot && listed != managers.end())
        *listed = kitchen;
    else
        managers.push_back(kitchen);
    delete *slot;
    *slot = kitchen;
    scene.RefreshObjectList();
    return kitchen;
}

inline ProbeKitchen* InstallKitchen(TGame& scene, int position, int kitchenType = kPlainKitchen) {
    return InstallKitchen(scene, position, new ProbeKitchen(kitchenType));
}

// A story level in play once the screen's fade-in is over, its banner
// gone, the pointer parked in a corner. The heroine starts alone at stove 1:
// the floor's tests place their own staff and need the counter free of the
// first level's helper.
inline TGame* StartFloor(gametest::GameDriver& game) {
    TGame* scene = gametest::StartStoryLevel(game, -10, [&] {
        for (auto& level : game.Registry().settings->levels)
            level.startPersonnel = "01";
    });
    if (!scene)
        return nullptr;
    game.MouseMove(10, 590);
    game.Ticks(2);
    return scene;
}

// An item of that kind in the pointer's hand; a picked-up item lies behind
// the devices, so clicks reach what is under it.
inline int Hold(TGame& scene, char kind, int type) {
    const int id = scene.CreateHandObject(kind, type);
    if (Quill::HandObject* item = scene.FindHandObject(id))
        item->drawLayer = -1;
    scene.heldItemId = id;
    return id;
}

// The pointer rests at (x, y) with no button held: the point a send flies
// from.
inline void RestPointer(TGame& scene, int x, int y) {
    scene.handMode = 'n';
    scene.mouseX = x;
    scene.mouseY = y;
}

// How many times the sound was played from the nth play on.
inline int CountSound(const gametest::GameDriver& game, int id, size_t from = 0) {
    int count = 0;
    for (size_t i = from; i < game.Sounds().size(); ++i)
        count += game.Sounds()[i].id == id ? 1 : 0;
    return count;
}

} // namespace floortest
