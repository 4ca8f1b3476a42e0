#include "game/shell/Profile.h"

#include <memory>

namespace GamePlay {

namespace {
std::unique_ptr<Profile>& Store() {
    static std::unique_ptr<Profile> store;
    return store;
}
} // namespace

Profile* Profile::Get() {
    if (!Store())
        Store() = std::make_unique<Profile>();
    return Store().get();
}

void Profile::Reset() {
    Store().reset();
}

int32_t Profile::GetTempValue(const std::wstring& key, int32_t defaultValue) const {
    const auto it = mTempValues.find(key);
    return it == mTempValues.end() ? defaultValue : it->second;
}

} // namespace GamePlay
