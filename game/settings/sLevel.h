#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quill {

// What one story level sets apart from the others: cup times and scores,
// scoring, start money and smiles cap, goals, the staff placed at the start
// and the kitchen layout. Level n of the campaign is entry n - 1 of the
// settings record's level list.
struct sLevel {
    // One character per kitchen position: '0' stoves, '1' food-upgrade
    // stations, '2' single food makers.
    std::wstring deviceLocation;
    // The point leaving customers walk to; the same for every level.
    int32_t defaultA = 0;
    int32_t defaultB = 0;
    // Cup limits in 10 ms ticks (the file gives seconds).
    int32_t goldTime = 0;
    int32_t silverTime = 0;
    int32_t goldScore = 0;
    int32_t silverScore = 0;
    int32_t scorePerSecond = 0;
    int32_t smileScore = 0;
    int32_t levelScore = 0;
    int32_t startMoney = 0;
    int32_t smilesLimit = 0;
    // "0", or entries of a device-kind digit and a 1-based slot digit with
    // one separator between entries.
    std::string startPersonnel;
    // Placement and availability codes of the four places, in the order
    // bottom, left, article, right; slot k of a place is the k-th digit
    // from the left of its five-digit code.
    std::vector<int32_t> managerCodesA;
    std::vector<int32_t> managerCodesB;
    int32_t moneyQuest = 0;
    int32_t smilesQuest = 0;
    int32_t clientsQuest = 0;
    int32_t staffQuest = 0;
    // The goal strings as keys; the values are not used.
    std::map<std::string, int32_t> cookFoodQuest;
    std::map<std::string, int32_t> soldFoodQuest;
    // Per device slot: the dish of a stove, the kind of a food-upgrade
    // station, the single food kind of a maker.
    std::vector<int32_t> stoveTypes;
    std::vector<int32_t> fuTypes;
    std::vector<int32_t> singleTypes;
    std::wstring singleTypesText;
    int32_t banditOnLevel = 0;
};

} // namespace Quill
