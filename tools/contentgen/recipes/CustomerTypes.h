#pragma once

// Who each customer type is, in the order of its folders (client_1 to
// client_10): the customers recipe draws each type's look from this, and the
// voices recipe gives each a voice that fits its sex and age.

#include "voice/Voice.h"

#include <iterator>
#include <string>
#include <vector>

namespace contentgen {

enum class Sex { Male, Female };
enum class Age { Child, Young, Adult, Old };

struct CustomerType {
    const char* who;
    Sex sex;
    Age age;
};

inline constexpr CustomerType kCustomerTypes[] = {
    {"schoolboy", Sex::Male, Age::Child},   {"office worker", Sex::Male, Age::Adult},
    {"grandmother", Sex::Female, Age::Old}, {"student", Sex::Female, Age::Young},
    {"builder", Sex::Male, Age::Adult},     {"painter", Sex::Female, Age::Adult},
    {"tourist", Sex::Female, Age::Adult},   {"rocker", Sex::Female, Age::Young},
    {"nurse", Sex::Female, Age::Adult},     {"grandfather", Sex::Male, Age::Old},
};
inline constexpr int kCustomerTypeCount = int(std::size(kCustomerTypes));

// The voice the type speaks in (its variant empty when the voice table has
// none for it).
voice::VoiceSettings customerVoice(const CustomerType& type);
// Every "who" the voice table names, so that one naming no type shows.
std::vector<std::string> voicedCustomers();

} // namespace contentgen
