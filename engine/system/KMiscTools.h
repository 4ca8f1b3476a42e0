#pragma once

#include "engine/system/KObjectBase.h"

#include <cstdint>
#include <string>

class KWindow;
class KGraphic;
class KBatch;

// Called for each entry of a folder walk; returning false stops the walk.
using KFolderCallback = bool (*)(const char* name, bool isFolder, void* user);

// Parameters of the crash callback, in the order the crash report gives them.
using KCrashCallback = void (*)(bool isAssert, uint32_t code, const char* name, bool addressKnown,
                                uintptr_t faultAddress, const char* sourceFile, int sourceLine, int frameCount,
                                const uintptr_t* frames, const char* const* modules);

// The engine's one tool object: system description, clock, log, single
// instance, renderer factories, mouse and key services, warning box, folder
// walk and crash handler. All its state is process-wide.
class KMiscTools : public KObjectBase {
public:
    KMiscTools();
    ~KMiscTools() override;

    static void initialize();
    static void initClock();

    static const char* getOSVersionString();
    static const char* getUserName();
    static const char* makeFilePath(const char* relative);
    static const char* getProgramFolder();

    static uint32_t getMilliseconds();
    static void pause(int32_t milliseconds, bool pumpEvents);

    static void openLogFile(const char* path, const char* first, const char* second);
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void closeLogAtExit();
    // True once openLogFile has opened its file (lines before that wait in memory).
    static bool isLogFileOpen();

    static bool isAlreadyRunning(const char* name);
    static const std::wstring& getWindowClassName();
    static bool isWindowClassNameSet();

    static KWindow* createKWindow(int rendererCode, int flag);
    static KGraphic* createKGraphic();
    static KBatch* createKBatch();
    static int getRendererCode();
    static KWindow* getCurrentWindow();
    static void setCurrentWindow(KWindow* window);

    static void attachWindow(KWindow* window);
    // Clears the window of the mouse functions (the window is going away).
    static void detachWindow();
    static bool setMouseTransform(int offsetX, int offsetY, float scale);
    // The same with a factor per axis: a full screen whose pointer roams
    // the whole screen reads it in game pixels spread over that screen.
    static bool setMouseTransform(int offsetX, int offsetY, float scaleX, float scaleY);
    static int getMouseX();
    static int getMouseY();
    static int getPointerX();
    static int getPointerY();
    static void setMousePosition(int x, int y);
    static void showMouseCursor();
    static void hideMouseCursor();
    // Whether hideMouseCursor was called last (the engine hides the cursor).
    static bool isMouseCursorHidden();
    // Draws the built-in arrow at the mouse position; nothing before a
    // window is attached or when the back end made no graphic.
    static void drawDefaultCursor();
    static KGraphic* getDefaultCursorGraphic();
    // Called by the window back end when it destroys its game window.
    static void deleteDefaultCursorGraphic();
    static bool isKeyDown(int key);
    static int virtualKeyToKey(int virtualKey);
    static int keyToVirtualKey(int key);

    static void messageBox(const char* caption, const char* text);
    static bool createDirectory(const char* path);
    static void enumerateFolder(const char* folder, KFolderCallback callback, void* user);

    static void setCrashHandler(KCrashCallback callback);

    // MP3 music through the media player (volume 0 to 100); see KMiscToolsMp3.cpp.
    static void playMp3(const char* path, int volume);
    static int setMp3Volume(int volume);
    static void stopMp3();
};
