#pragma once

#include "game/floor/TDevice.h"

#include <vector>

namespace Quill {

class Graphics;
class TParticleManager;

// The button bar on the panel at the foot of the level screen. Its folders
// are board devices, so the scene hit-tests and hovers them with the rest of
// the floor while the bar ticks and draws them. The bar has its own particle
// effects, in screen coordinates.
class UI_folder_manager {
public:
    // A bar folder: a plain device that draws nothing and ignores clicks
    // until a button gives it a look and a job.
    class sUI_folder : public TDevice {
    public:
        sUI_folder();
        ~sUI_folder() override;
        virtual void Refresh(bool /*open*/) {}
        virtual void Tick() {}

        bool open = false;
        int value = -1;
        bool hovered = false;
    };

    UI_folder_manager() = default;
    ~UI_folder_manager();
    UI_folder_manager(const UI_folder_manager&) = delete;
    UI_folder_manager& operator=(const UI_folder_manager&) = delete;

    // Adds the bar's buttons and starts its particle effects.
    void Build();
    // The staff button, hiring workers.
    void AddStaffButton(int index);
    // The task board with the short goal list.
    void AddTaskBoard();
    // The help button, free and always available.
    void AddHelpButton();
    // One scene tick: the folders' ticks unless the scene is stopped.
    void Update();
    void UpdateFlying(float elapsed);
    void Draw(Graphics* g);
    // The buttons' message windows, drawn over the whole bar and the
    // screen's menu button so that they can be read.
    void DrawMessages(Graphics* g);
    void CollectObjects(std::vector<Object*>& list) const;
    void ClearHover();
    void RefreshOpenFolders();
    int GetFolderValue(int index) const;
    // Pays back what every purchase still running cost, once; the
    // purchases themselves run on.
    void RefundRunningPurchases();

    std::vector<sUI_folder*> folders;
    // Set by whoever starts an effect in the bar's particles.
    bool effectsOn = false;
    TParticleManager* particles = nullptr;
};

} // namespace Quill
