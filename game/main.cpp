#include "engine/system/KMiscTools.h"
#include "platform/system/Folders.h"
#include "platform/system/MessageBox.h"

#include <string>

// Until the application base lands, the program opens its log in the user
// folder, writes the opening and closing lines and ends.
int main() {
    const std::string base = plat::userDataBase();
    if (base.empty()) {
        plat::showMessageBox("Quillmarsh: Tavi's Harvest", "No folder for user data could be found (HOME is not set).");
        return 1;
    }
    const std::string folder = base + "/VelmoraCraft/QuillmarshTH";
    if (!plat::ensurePrivateFolder(base + "/VelmoraCraft") || !plat::ensurePrivateFolder(folder)) {
        plat::showMessageBox("Quillmarsh: Tavi's Harvest", "The user folder " + folder + " cannot be created.");
        return 1;
    }
    KMiscTools::openLogFile((folder + "/log.txt").c_str(), "Quillmarsh: Tavi's Harvest", "1.0");
    KMiscTools::log("System: user folder is %s", folder.c_str());
    return 0;
}
