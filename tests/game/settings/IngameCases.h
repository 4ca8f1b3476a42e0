#pragma once

// A table of cases for one in-game loader: each case writes its own
// settings_ingame.xml, runs the loader on a fresh record and checks it.

#include "SettingsFixture.h"

#include <functional>
#include <string>

namespace settingstest {

struct IngameCase {
    const char* what;
    std::string inGame;  // the elements inside Settings/InGame
    std::string outside; // elements beside InGame, directly inside Settings
    std::function<void(const Quill::TXML_params&)> check;
};

inline std::string IngameFile(const IngameCase& c) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings>\n<InGame>\n" + c.inGame + "\n</InGame>\n" +
           c.outside + "\n</Settings>\n";
}

// Runs every case through load (a member loader such as
// &Quill::TXML_params::LoadFoods) on a record of its own, in the current
// folder (a SettingsTest's program folder).
template <size_t N> void RunCases(void (Quill::TXML_params::*load)(), const IngameCase (&cases)[N]) {
    for (const IngameCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSetting("settings_ingame.xml", IngameFile(c));
        Quill::TXML_params record;
        (record.*load)();
        c.check(record);
    }
}

} // namespace settingstest
