#pragma once

#include "game/floor/TDevice.h"

#include <string>
#include <vector>

namespace Quill {

class Graphics;
class QuillFont;
class QuillImage;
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
        // The folder's own window of words over the floor, if it shows one.
        virtual void DrawMessage(Graphics* /*g*/) {}

        bool open = false;
        int value = -1;
        bool hovered = false;

    protected:
        // The window picture at (x, y) with the text centred in it in the
        // font's own colour, both at the alpha given.
        static void DrawInfoWindow(Graphics* g, QuillImage* window, QuillFont* font, int x, int y,
                                   const std::wstring& text, int alpha);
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
    // The folders' message windows, drawn over the floor and the bar. They
    // stand clear of the bar's panel and of the screen's menu button, which
    // is drawn over the whole scene.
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
