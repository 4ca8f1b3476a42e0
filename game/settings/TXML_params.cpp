#include "game/settings/TXML_params.h"

#include "game/shell/TInstances.h"

namespace Quill {

TXML_params::TXML_params() {
    TInstances::Get()->settings = this;
}

TXML_params::~TXML_params() {
    // A record deleted while another one is registered leaves that one alone.
    if (TInstances::Get()->settings == this)
        TInstances::Get()->settings = nullptr;
}

void TXML_params::Load() {}

} // namespace Quill
