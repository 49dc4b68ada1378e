/*
 * Makes text fit to show in one pass from left to right. A byte below 0x80 is judged by itself;
 * from 0x80 up, Utf8At decodes a whole sequence, which is copied, or escaped by its code point if
 * ActsOnTerminal picks it out. Doubling the backslash keeps an escape written here distinct from
 * the same characters in the text.
 */
#include "platform/core/Printable.h"

#include <cstdio>

namespace pt {

namespace {

// The length of the well-formed UTF-8 sequence at `i` and its code point, or
// 0 when the bytes there are not one.
size_t Utf8At(std::string_view s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = b(i);
    size_t length = 0;
    // The allowed range of the second byte, narrowed below for four lead bytes: E0 and F0 would
    // otherwise admit overlong forms, ED the surrogates, and F4 values above 0x10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b(i + k) < min || b(i + k) > max) return 0;
        // Each further byte adds six bits: E2 80 8E goes from 0x2 to 0x80 to 0x200E, a direction
        // mark. The code point counts only when the length returned is not 0.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    return length;
}

bool ActsOnTerminal(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) ||      // C1 controls, CSI among them
           (cp >= 0x200E && cp <= 0x200F) ||  // direction marks
           (cp >= 0x2028 && cp <= 0x202E) ||  // line separators, embeddings, overrides
           (cp >= 0x2066 && cp <= 0x2069) ||  // isolates
           cp == 0xFEFF;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    // A lower bound, since no escape is shorter than the bytes it replaces.
    out.reserve(text.size());
    char buf[16];
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            char32_t cp = 0;
            const size_t n = Utf8At(text, i, cp);
            if (n == 0) {
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
                // Just one byte is skipped, so a good character right after a broken sequence is
                // still read: a lone E2 before "A" gives \xe2A.
                ++i;
            } else if (ActsOnTerminal(cp)) {
                // Four digits are enough, as the highest code point that gets here is 0xFEFF.
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
                out += buf;
                i += n;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
        }
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "'" + Printable(text) + "'";
}

}  // namespace pt
