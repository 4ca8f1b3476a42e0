#pragma once

#include <string>
#include <vector>

namespace Quill {

// The one settings record of every tunable of the game. It registers itself
// in the instance registry when built; the loaders fill it on the loading
// thread and the game reads it only after the hand-off.
class TXML_params {
public:
    TXML_params();
    virtual ~TXML_params();

    // The master load of every settings file, run once by the start-up job.
    void Load();

    // Per customer type, its picture folder suffix in each stage (entry s-1
    // for stage s); "-" when the type does not come in that stage.
    std::vector<std::vector<std::string>> mClientStageFolders;
};

} // namespace Quill
