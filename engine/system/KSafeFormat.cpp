/*
 * Formats printf-style text into a caller's buffer without allocating. safeFormat walks the
 * format, copies plain characters, and at a '%' lets parseSpec fill a Spec before it picks the
 * conversion. putDigits and putText do the padding, and output passes through Out, which drops
 * what does not fit. The helpers share one va_list by reference, so a '*' value must be read
 * before the argument it applies to.
 */
#include "engine/system/KSafeFormat.h"

#include <cstdint>

namespace {

class Out {
public:
    Out(char* buf, size_t cap) : m_buf(buf), m_cap(cap) {}
    void put(char c) {
        // One byte stays free for the terminator: with a capacity of 4, three characters are
        // stored and later ones are dropped. Capacity 0 stores nothing.
        if (m_len + 1 < m_cap)
            m_buf[m_len++] = c;
    }
    void pad(size_t n, char c) {
        while (n-- > 0)
            put(c);
    }
    size_t finish() {
        if (m_cap > 0)
            m_buf[m_len] = 0;
        return m_len;
    }

private:
    char* m_buf;
    size_t m_cap;
    size_t m_len = 0;
};

struct Spec {
    bool left = false;
    bool zero = false;
    size_t width = 0;
    // Negative means no limit, so a negative '*' precision has no effect on a string.
    long precision = -1;
    int length = 0; // 0 int, 1 long, 2 long long, 3 size_t, -1 short
};

void putDigits(Out& out, const Spec& s, uint64_t value, unsigned base, bool upper, bool negative) {
    char digits[24];
    size_t n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Testing at the end makes zero yield one digit. Digits come out lowest first; a 64-bit value
    // needs at most 20 in base 10, so the array suffices.
    do {
        digits[n++] = set[value % base];
        value /= base;
    } while (value != 0);
    const size_t total = n + (negative ? 1 : 0);
    const size_t fill = s.width > total ? s.width - total : 0;
    if (!s.left && !s.zero)
        out.pad(fill, ' ');
    if (negative)
        out.put('-');
    // Zeros go between sign and digits: -42 with width 6 has a total of 3, so three zeros follow
    // the minus and give -00042.
    if (!s.left && s.zero)
        out.pad(fill, '0');
    while (n > 0)
        out.put(digits[--n]);
    if (s.left)
        out.pad(fill, ' ');
}

template <class Char>
void putText(Out& out, const Spec& s, const Char* text) {
    static const Char nullText[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
    if (!text)
        text = nullText;
    size_t len = 0;
    while (text[len] && (s.precision < 0 || len < size_t(s.precision)))
        ++len;
    const size_t fill = s.width > len ? s.width - len : 0;
    if (!s.left)
        out.pad(fill, ' ');
    for (size_t i = 0; i < len; ++i) {
        // A negative char widens to a huge value, so it becomes '?' just like a wide character
        // outside ASCII.
        const uint32_t c = uint32_t(text[i]);
        out.put(c < 0x80 ? char(c) : '?');
    }
    if (s.left)
        out.pad(fill, ' ');
}

const char* parseSpec(const char* f, Spec& s, va_list& args) {
    for (;; ++f) {
        if (*f == '-') s.left = true;
        else if (*f == '0') s.zero = true;
        else if (*f != '+' && *f != ' ' && *f != '#') break;
    }
    if (*f == '*') {
        const int w = va_arg(args, int);
        s.width = w > 0 ? size_t(w) : 0;
        ++f;
    }
    while (*f >= '0' && *f <= '9')
        s.width = s.width * 10 + size_t(*f++ - '0');
    if (*f == '.') {
        ++f;
        s.precision = 0;
        if (*f == '*') {
            s.precision = va_arg(args, int);
            ++f;
        }
        while (*f >= '0' && *f <= '9')
            s.precision = s.precision * 10 + (*f++ - '0');
    }
    if (*f == 'h') {
        s.length = -1;
        while (*f == 'h') ++f;
    } else if (*f == 'l') {
        s.length = 1;
        if (*++f == 'l') {
            s.length = 2;
            ++f;
        }
    } else if (*f == 'z') {
        s.length = 3;
        ++f;
    }
    return f;
}

int64_t signedArg(const Spec& s, va_list& args) {
    switch (s.length) {
    case 1: return va_arg(args, long);
    case 2: return va_arg(args, long long);
    case 3: return int64_t(va_arg(args, size_t));
    default: return va_arg(args, int);
    }
}

uint64_t unsignedArg(const Spec& s, va_list& args) {
    switch (s.length) {
    case 1: return va_arg(args, unsigned long);
    case 2: return va_arg(args, unsigned long long);
    case 3: return va_arg(args, size_t);
    default: return va_arg(args, unsigned);
    }
}

} // namespace

size_t safeFormat(char* buffer, size_t capacity, const char* format, va_list argsIn) {
    Out out(buffer, capacity);
    va_list args;
    // The copy leaves the caller's list untouched and gives the helpers a real va_list object to
    // bind their references to.
    va_copy(args, argsIn);
    for (const char* f = format; f && *f; ++f) {
        if (*f != '%') {
            out.put(*f);
            continue;
        }
        Spec s;
        f = parseSpec(f + 1, s, args);
        switch (*f) {
        case 'd':
        case 'i': {
            const int64_t v = signedArg(s, args);
            // Subtracting in unsigned arithmetic gives the magnitude even of the lowest int64_t,
            // whose signed negation would overflow.
            putDigits(out, s, v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v), 10, false, v < 0);
            break;
        }
        case 'u': putDigits(out, s, unsignedArg(s, args), 10, false, false); break;
        case 'x': putDigits(out, s, unsignedArg(s, args), 16, false, false); break;
        case 'X': putDigits(out, s, unsignedArg(s, args), 16, true, false); break;
        case 'p':
            out.put('0');
            out.put('x');
            putDigits(out, s, uintptr_t(va_arg(args, void*)), 16, false, false);
            break;
        case 'c': out.put(char(va_arg(args, int))); break;
        case 's':
            if (s.length == 1)
                putText(out, s, va_arg(args, const wchar_t*));
            else
                putText(out, s, va_arg(args, const char*));
            break;
        // The double is still taken from the list so that later arguments line up.
        case 'f':
        case 'e':
        case 'g':
        case 'E':
        case 'G':
            (void)va_arg(args, double);
            out.put('?');
            break;
        case '%': out.put('%'); break;
        // The format ended inside a specification, as in "50%". Stepping back lets the loop's ++f
        // land on the terminator instead of passing it.
        case 0: --f; break;
        default: out.put('?'); break;
        }
    }
    va_end(args);
    return out.finish();
}
