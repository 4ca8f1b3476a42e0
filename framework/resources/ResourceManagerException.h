#pragma once

#include <exception>
#include <string>

namespace Quill {

// Thrown by the resource manager's Get...Throw lookups. It carries the
// manager's error text at the moment of the throw, which is the first error
// recorded since the last group load started: not always the lookup's own.
// what() is the standard one; the wide text is GetText().
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(std::wstring text) : m_text(std::move(text)) {}

    const std::wstring& GetText() const { return m_text; }

private:
    std::wstring m_text;
};

} // namespace Quill
