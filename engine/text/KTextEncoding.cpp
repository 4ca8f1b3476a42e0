/*
 * Decodes, encodes and counts characters in zero-terminated text of six encodings, and guesses an
 * encoding from a leading byte order mark. The public routines switch on the encoding number and
 * hand the work to the file-local helpers above them. No state is kept between calls: the caller
 * owns the position or count, passes it by reference and gets it back moved past what was read or
 * written. A decoded 0 means the end of the text, so a forward walk has to stop there.
 */
#include "engine/text/KTextFace.h"

#include <cwchar>

// Character routines of the text layer. Positions and counts are in the
// encoding's units: bytes, 16-bit units, wchar_t units or 32-bit units.

namespace {

const uint8_t* bytesOf(const void* text) { return static_cast<const uint8_t*>(text); }

bool isUtf16(int encoding) { return encoding == K_ENC_WIDE || encoding == K_ENC_UTF16LE || encoding == K_ENC_UTF16BE; }

// One unit of a 16-bit or wide encoding.
uint32_t unitAt(int encoding, const void* text, int p) {
    // The two UTF-16 cases build the unit from single bytes, so they give the same value on any
    // machine and need no alignment. The wide and 32-bit cases read whole units in machine order.
    switch (encoding) {
    case K_ENC_WIDE: return static_cast<uint32_t>(static_cast<const wchar_t*>(text)[p]);
    case K_ENC_UTF16LE: return uint32_t(bytesOf(text)[2 * p]) | uint32_t(bytesOf(text)[2 * p + 1]) << 8;
    case K_ENC_UTF16BE: return uint32_t(bytesOf(text)[2 * p]) << 8 | uint32_t(bytesOf(text)[2 * p + 1]);
    default: return static_cast<const uint32_t*>(text)[p];
    }
}

bool isHigh(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// Each half carries ten bits, and pairs start at 0x10000. For example D83D and DE00 give 0x3D <<
// 10 | 0x200 = 0xF600, plus 0x10000 = 0x1F600.
uint32_t combine(uint32_t high, uint32_t low) { return ((high - 0xD800) << 10 | (low - 0xDC00)) + 0x10000; }

// The lead byte's high bits tell how many bytes follow, and each of those adds six bits. E2 82 AC
// starts with 2, becomes 0x82 and ends as 0x20AC, with p moved by 3.
uint32_t decodeUtf8Forward(const uint8_t* t, int& p) {
    const uint32_t lead = t[p];
    int extra;
    uint32_t cp;
    if (lead < 0x80) {
        ++p;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++p; // a stray continuation byte or F8-FF stands for itself
        return lead;
    }
    for (int i = 1; i <= extra; ++i) {
        const uint32_t b = t[p + i];
        // Returning here leaves p on the lead byte, so the position never passes the terminator.
        if (b == 0)
            return 0; // the text ends inside the sequence
        cp = cp << 6 | (b & 0x3F);
    }
    p += extra + 1;
    return cp;
}

uint32_t decodeForward(int encoding, const void* text, int& p) {
    switch (encoding) {
    case K_ENC_8BIT: return bytesOf(text)[p++];
    case K_ENC_UTF8: return decodeUtf8Forward(bytesOf(text), p);
    case K_ENC_WIDE:
    case K_ENC_UTF16LE:
    case K_ENC_UTF16BE: {
        const uint32_t u = unitAt(encoding, text, p);
        if (isHigh(u)) {
            // Reading one unit ahead stays inside the text: u is not zero, so the next unit is at
            // worst the terminator. A high half without a low one is returned as it is.
            const uint32_t next = unitAt(encoding, text, p + 1);
            if (isLow(next)) {
                p += 2;
                return combine(u, next);
            }
        }
        ++p;
        return u;
    }
    default: return static_cast<const uint32_t*>(text)[p++];
    }
}

// Returns the character that ends just before p and leaves p on its first unit. At the start of
// the text it gives 0, like the forward walk at the end.
uint32_t decodeBackward(int encoding, const void* text, int& p) {
    if (p <= 0) {
        p = 0;
        return 0;
    }
    --p;
    switch (encoding) {
    case K_ENC_8BIT: return bytesOf(text)[p];
    case K_ENC_UTF8: {
        const uint8_t* t = bytesOf(text);
        while (p > 0 && (t[p] & 0xC0) == 0x80)
            --p; // never past the start of the text
        // Decoding moves its position forward, so it works on a copy and p stays on the lead byte.
        int q = p;
        return decodeUtf8Forward(t, q);
    }
    case K_ENC_WIDE:
    case K_ENC_UTF16LE:
    case K_ENC_UTF16BE: {
        const uint32_t u = unitAt(encoding, text, p);
        if (isLow(u) && p > 0) {
            const uint32_t before = unitAt(encoding, text, p - 1);
            if (isHigh(before)) {
                --p;
                return combine(before, u);
            }
        }
        return u;
    }
    default: return static_cast<const uint32_t*>(text)[p];
    }
}

void putUnit16(int encoding, void* buffer, int& count, uint32_t unit) {
    if (encoding == K_ENC_WIDE) {
        static_cast<wchar_t*>(buffer)[count++] = static_cast<wchar_t>(unit);
        return;
    }
    // count is in 16-bit units, hence the doubling for the byte address.
    uint8_t* b = static_cast<uint8_t*>(buffer) + 2 * count;
    if (encoding == K_ENC_UTF16BE) {
        b[0] = uint8_t(unit >> 8);
        b[1] = uint8_t(unit);
    } else {
        b[0] = uint8_t(unit);
        b[1] = uint8_t(unit >> 8);
    }
    ++count;
}

} // namespace

// A mark counts only when at least one more byte follows it; bytes without a mark are taken as
// 8-bit. On false, encoding is left untouched. The mark is not skipped: it later decodes as
// 0xFEFF, which the multiline layout drops.
bool KTextFace::detectEncoding(const void* bytes, long length, int& encoding) {
    if (!bytes || length <= 0)
        return false;
    const uint8_t* b = bytesOf(bytes);
    if (length > 2 && b[0] == 0xFF && b[1] == 0xFE)
        encoding = K_ENC_UTF16LE;
    else if (length > 2 && b[0] == 0xFE && b[1] == 0xFF)
        encoding = K_ENC_UTF16BE;
    else if (length > 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        encoding = K_ENC_UTF8;
    else
        encoding = K_ENC_8BIT;
    return true;
}

uint32_t KTextFace::decodeChar(int encoding, const void* text, int& position, bool forward) {
    if (!text)
        return 0;
    return forward ? decodeForward(encoding, text, position) : decodeBackward(encoding, text, position);
}

// Appends at count without a terminator; encoding a code point of 0 adds one. The buffer needs
// room for up to four bytes in UTF-8 or two units in UTF-16. Code points the encoding cannot hold
// become '?', except in UTF-32, which stores any value.
void KTextFace::encodeChar(int encoding, void* buffer, int& count, uint32_t cp) {
    uint8_t* b = static_cast<uint8_t*>(buffer);
    switch (encoding) {
    case K_ENC_8BIT: b[count++] = cp < 256 ? uint8_t(cp) : uint8_t('?'); return;
    case K_ENC_UTF8:
        if (cp < 0x80) {
            b[count++] = uint8_t(cp);
        } else if (cp < 0x800) {
            b[count++] = uint8_t(0xC0 | cp >> 6);
            b[count++] = uint8_t(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // The shifts bind tighter than the ors. 0x20AC gives E0 | 2, 80 | 02 and 80 | 2C, that
            // is E2 82 AC.
            b[count++] = uint8_t(0xE0 | cp >> 12);
            b[count++] = uint8_t(0x80 | (cp >> 6 & 0x3F));
            b[count++] = uint8_t(0x80 | (cp & 0x3F));
        } else if (cp < 0x110000) {
            b[count++] = uint8_t(0xF0 | cp >> 18);
            b[count++] = uint8_t(0x80 | (cp >> 12 & 0x3F));
            b[count++] = uint8_t(0x80 | (cp >> 6 & 0x3F));
            b[count++] = uint8_t(0x80 | (cp & 0x3F));
        } else {
            b[count++] = uint8_t('?');
        }
        return;
    case K_ENC_WIDE:
        // wchar_t holds every code point here: no surrogate pairs needed.
        putUnit16(encoding, buffer, count, cp < 0x110000 ? cp : uint32_t('?'));
        return;
    case K_ENC_UTF16LE:
    case K_ENC_UTF16BE:
        if (cp < 0x10000) {
            putUnit16(encoding, buffer, count, cp);
        } else if (cp < 0x110000) {
            putUnit16(encoding, buffer, count, 0xD800 + ((cp - 0x10000) >> 10));
            // Taking off 0x10000 would not change the low ten bits, so it is left out here.
            // 0x1F600 gives D83D, then DE00.
            putUnit16(encoding, buffer, count, 0xDC00 + (cp & 0x3FF));
        } else {
            putUnit16(encoding, buffer, count, '?');
        }
        return;
    default: static_cast<uint32_t*>(buffer)[count++] = cp; return;
    }
}

int KTextFace::countChars(int encoding, const void* text) {
    if (!text)
        return 0;
    int n = 0;
    // Continuation bytes, 80 to BF, are passed over, so a sequence counts once by its lead byte.
    if (encoding == K_ENC_UTF8) {
        for (const uint8_t* b = bytesOf(text); *b; ++b)
            if (*b < 0x80 || *b >= 0xC0)
                ++n;
    } else if (isUtf16(encoding)) {
        for (int p = 0;; ++p) {
            const uint32_t u = unitAt(encoding, text, p);
            if (u == 0)
                break;
            // A surrogate pair is counted by its low half alone.
            if (!isHigh(u))
                ++n;
        }
    } else if (encoding == K_ENC_UTF32) {
        for (const uint32_t* u = static_cast<const uint32_t*>(text); *u; ++u)
            ++n;
    } else {
        for (const uint8_t* b = bytesOf(text); *b; ++b)
            ++n;
    }
    return n;
}
