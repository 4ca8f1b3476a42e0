#include "framework/app/QuillAppBase.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/StringUtil.h"
#include "platform/system/MessageBox.h"

#include <exception>
#include <memory>

namespace {

// The game's application object. Until the game's screens exist its widget
// tree is empty: the window opens, shows the cleared screen and the program
// ends when the window is closed.
class QuillmarshApp : public Quill::QuillAppBase {};

} // namespace

int main() {
    try {
        auto app = std::make_unique<QuillmarshApp>();
        if (app->Init())
            app->Run();
        app.reset();
        return 0;
    } catch (const std::exception& error) {
        // Only start-up can throw: no private user folder for the log and
        // the settings.
        plat::showMessageBox(Quill::WideToNarrow(Quill::kAppTitle), error.what());
        return 1;
    }
}
