#pragma once

#include <map>
#include <string>
#include <vector>

namespace Quill {

// Typed values by id: string lists, booleans, strings, integers and doubles,
// each kind in its own map (one id may exist in several). Holds the string
// table and the user settings.
class QuillProperties {
public:
    using StringVector = std::vector<std::wstring>;

    virtual ~QuillProperties() = default;

    // The getters with a default are silent; those without log a warning and
    // give false, 0, 0.0, an empty string or an empty list.
    virtual bool GetBoolean(const std::wstring& id, bool defaultValue) const;
    virtual bool GetBoolean(const std::wstring& id) const;
    virtual int GetInteger(const std::wstring& id, int defaultValue) const;
    virtual int GetInteger(const std::wstring& id) const;
    virtual double GetDouble(const std::wstring& id, double defaultValue) const;
    virtual double GetDouble(const std::wstring& id) const;
    virtual std::wstring GetString(const std::wstring& id, const std::wstring& defaultValue) const;
    virtual std::wstring GetString(const std::wstring& id) const;
    virtual StringVector GetStringVector(const std::wstring& id) const;

    virtual void SetBoolean(const std::wstring& id, bool value);
    virtual void SetInteger(const std::wstring& id, int value);
    virtual void SetDouble(const std::wstring& id, double value);
    virtual void SetString(const std::wstring& id, const std::wstring& value);
    virtual void SetStringVector(const std::wstring& id, const StringVector& value);

    virtual bool HasString(const std::wstring& id) const;
    virtual bool HasInteger(const std::wstring& id) const;
    virtual bool HasBoolean(const std::wstring& id) const;
    virtual bool HasDouble(const std::wstring& id) const;
    virtual bool HasStringVector(const std::wstring& id) const;

    virtual void Clear();

    // Read-only views in id order, for the writer.
    const std::map<std::wstring, StringVector>& StringVectors() const { return m_stringVectors; }
    const std::map<std::wstring, bool>& Booleans() const { return m_booleans; }
    const std::map<std::wstring, std::wstring>& Strings() const { return m_strings; }
    const std::map<std::wstring, int>& Integers() const { return m_integers; }
    const std::map<std::wstring, double>& Doubles() const { return m_doubles; }

private:
    std::map<std::wstring, StringVector> m_stringVectors;
    std::map<std::wstring, bool> m_booleans;
    std::map<std::wstring, std::wstring> m_strings;
    std::map<std::wstring, int> m_integers;
    std::map<std::wstring, double> m_doubles;
};

} // namespace Quill
