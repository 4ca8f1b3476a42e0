/*
 * Stores and looks up settings by id, with one map for each kind of value. The getters go through
 * one lookup helper that gives a pointer to the stored value or null. The form with a default
 * returns that default quietly on a miss, while the form without one logs the id and returns a
 * fixed empty value. The setters insert or overwrite in the map of their own kind, so an id stored
 * as an integer is not seen by GetString. Reading never adds an entry.
 */
#include "framework/properties/QuillProperties.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/StringUtil.h"

namespace Quill {

namespace {

// Null means absent, which a plain value could not express for a stored false or 0. The pointer
// leads into the map, so it is good only while the entry exists; the getters copy from it at once.
template <typename Map> const typename Map::mapped_type* find(const Map& map, const std::wstring& id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

bool QuillProperties::GetBoolean(const std::wstring& id, bool defaultValue) const {
    // The pointer is tested here, not the value: a stored false is returned as false even when
    // defaultValue is true.
    const bool* v = find(m_booleans, id);
    return v ? *v : defaultValue;
}

bool QuillProperties::GetBoolean(const std::wstring& id) const {
    if (const bool* v = find(m_booleans, id))
        return *v;
    // The narrowed copy is a temporary that lives until the whole call ends, so the pointer from
    // c_str() stays valid while the message is formatted.
    KMiscTools::log("Quill::QuillProperties::GetBoolean :Warning: %s Boolean Variable not found. {Default = false;}",
                    WideToNarrow(id).c_str());
    return false;
}

int QuillProperties::GetInteger(const std::wstring& id, int defaultValue) const {
    const int* v = find(m_integers, id);
    return v ? *v : defaultValue;
}

int QuillProperties::GetInteger(const std::wstring& id) const {
    if (const int* v = find(m_integers, id))
        return *v;
    KMiscTools::log("Quill::QuillProperties::GetInteger :Warning: %s Integer Variable not found. {Default = 0;}",
                    WideToNarrow(id).c_str());
    return 0;
}

double QuillProperties::GetDouble(const std::wstring& id, double defaultValue) const {
    const double* v = find(m_doubles, id);
    return v ? *v : defaultValue;
}

double QuillProperties::GetDouble(const std::wstring& id) const {
    if (const double* v = find(m_doubles, id))
        return *v;
    KMiscTools::log("Quill::QuillProperties::GetDouble :Warning: %s Double Variable not found. {Default = 0.0;}",
                    WideToNarrow(id).c_str());
    return 0.0;
}

std::wstring QuillProperties::GetString(const std::wstring& id, const std::wstring& defaultValue) const {
    const std::wstring* v = find(m_strings, id);
    return v ? *v : defaultValue;
}

std::wstring QuillProperties::GetString(const std::wstring& id) const {
    if (const std::wstring* v = find(m_strings, id))
        return *v;
    KMiscTools::log("Quill::QuillProperties::GetString :Warning: %s String Variable not found. {Default = ;}",
                    WideToNarrow(id).c_str());
    return {};
}

QuillProperties::StringVector QuillProperties::GetStringVector(const std::wstring& id) const {
    if (const StringVector* v = find(m_stringVectors, id))
        return *v;
    KMiscTools::log("Quill::QuillProperties::GetStringVector :Warning: %s String Vector not found. Default = {}",
                    WideToNarrow(id).c_str());
    return {};
}

void QuillProperties::SetBoolean(const std::wstring& id, bool value) {
    // Indexing creates the entry when the id is new and replaces the value when it is not, so the
    // last write wins.
    m_booleans[id] = value;
}
void QuillProperties::SetInteger(const std::wstring& id, int value) {
    m_integers[id] = value;
}
void QuillProperties::SetDouble(const std::wstring& id, double value) {
    m_doubles[id] = value;
}
void QuillProperties::SetString(const std::wstring& id, const std::wstring& value) {
    m_strings[id] = value;
}
void QuillProperties::SetStringVector(const std::wstring& id, const StringVector& value) {
    m_stringVectors[id] = value;
}

bool QuillProperties::HasString(const std::wstring& id) const {
    // Asks without logging, which lets a caller tell a stored empty string from a missing one.
    return m_strings.count(id) != 0;
}
bool QuillProperties::HasInteger(const std::wstring& id) const {
    return m_integers.count(id) != 0;
}
bool QuillProperties::HasBoolean(const std::wstring& id) const {
    return m_booleans.count(id) != 0;
}
bool QuillProperties::HasDouble(const std::wstring& id) const {
    return m_doubles.count(id) != 0;
}
bool QuillProperties::HasStringVector(const std::wstring& id) const {
    return m_stringVectors.count(id) != 0;
}

void QuillProperties::Clear() {
    // The maps are independent, so each has to be emptied here; one left out would keep its old
    // values through a reload.
    m_stringVectors.clear();
    m_booleans.clear();
    m_strings.clear();
    m_integers.clear();
    m_doubles.clear();
}

} // namespace Quill
