#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace GamePlay {

// What the game remembers about the current player. For now only the
// running level's values, kept apart until the level is won: the level
// loader reads the staff bonuses bought for the level from them.
class Profile {
public:
    // The store, built on the first call.
    static Profile* Get();
    // Drops the store, so that the next Get builds a fresh one as a new start
    // of the program would.
    static void Reset();

    virtual ~Profile() = default;

    int32_t GetLevelValue(const std::wstring& key, bool) const { return GetTempValue(key, 0); }
    void SetLevelValue(const std::wstring& key, int32_t value) { SetTempValue(key, value); }
    int32_t GetTempValue(const std::wstring& key, int32_t defaultValue) const;
    void SetTempValue(const std::wstring& key, int32_t value) { mTempValues[key] = value; }

private:
    std::map<std::wstring, int32_t> mTempValues;
};

} // namespace GamePlay
