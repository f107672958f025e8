#include "platform/unicode_like.h"

#include <QChar>

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Pattern elements above the Unicode range stand for the wildcards.
constexpr char32_t kAnyRun = 0x110000;  // "%"
constexpr char32_t kAnyOne = 0x110001;  // "_"
constexpr char32_t kInvalid = 0xFFFD;

// Decodes the code point of the UTF-8 text at pos; sets its byte length.
// A malformed sequence reads as one replacement character of one byte.
char32_t DecodeAt(const unsigned char* text, int size, int pos, int& length) {
    const unsigned char lead = text[pos];
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        length = 1;
        return kInvalid;
    }
    if (pos + extra >= size) {  // cut short by the end of the text
        length = 1;
        return kInvalid;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = text[pos + i];
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return kInvalid;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    length = extra + 1;
    return cp;
}

char32_t Fold(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + ('a' - 'A') : cp;
    return QChar::toCaseFolded(cp);
}

// A pattern made ready for matching, remembered with the arguments it came
// from so that a changed pattern is never matched with a stale one.
struct CompiledPattern {
    std::string pattern;
    std::string escape;
    bool hasEscape = false;
    std::vector<char32_t> elements;  // folded characters, kAnyRun, kAnyOne

    bool CameFrom(const unsigned char* p, int pSize, const unsigned char* e, int eSize, bool withEscape) const {
        return withEscape == hasEscape && static_cast<int>(pattern.size()) == pSize &&
               std::memcmp(pattern.data(), p, pSize) == 0 &&
               (!withEscape || (static_cast<int>(escape.size()) == eSize && std::memcmp(escape.data(), e, eSize) == 0));
    }
};

void DeletePattern(void* data) {
    delete static_cast<CompiledPattern*>(data);
}

// Builds the pattern; escapeChar is meaningful only when hasEscape.
CompiledPattern* Compile(const unsigned char* p, int pSize, const unsigned char* e, int eSize, bool hasEscape,
                         char32_t escapeChar) {
    auto* compiled = new CompiledPattern;
    compiled->pattern.assign(reinterpret_cast<const char*>(p), pSize);
    if (hasEscape) compiled->escape.assign(reinterpret_cast<const char*>(e), eSize);
    compiled->hasEscape = hasEscape;
    compiled->elements.reserve(pSize);
    int pos = 0;
    while (pos < pSize) {
        int length = 0;
        const char32_t cp = DecodeAt(p, pSize, pos, length);
        pos += length;
        if (hasEscape && cp == escapeChar) {
            if (pos >= pSize) {
                // Nothing left to escape: the pattern can match no text. An
                // impossible element (never equal to a folded character)
                // says so without a special case in the matcher.
                compiled->elements.push_back(kAnyOne + 1);
                break;
            }
            const char32_t literal = DecodeAt(p, pSize, pos, length);
            pos += length;
            compiled->elements.push_back(Fold(literal));
        } else if (cp == '%') {
            // Runs of "%" mean the same as one.
            if (compiled->elements.empty() || compiled->elements.back() != kAnyRun)
                compiled->elements.push_back(kAnyRun);
        } else if (cp == '_') {
            compiled->elements.push_back(kAnyOne);
        } else {
            compiled->elements.push_back(Fold(cp));
        }
    }
    return compiled;
}

// Position of the first character at or after pos whose folded form is cp
// (size when there is none). An ASCII character is looked for byte by byte,
// decoding only the few characters outside ASCII (some fold to ASCII).
int FindFolded(char32_t cp, const unsigned char* text, int size, int pos) {
    if (cp < 0x80) {
        const unsigned char lower = static_cast<unsigned char>(cp);
        const unsigned char upper = (cp >= 'a' && cp <= 'z') ? static_cast<unsigned char>(cp - ('a' - 'A')) : lower;
        while (pos < size) {
            const unsigned char byte = text[pos];
            if (byte == lower || byte == upper) return pos;
            if (byte < 0x80) {
                ++pos;
                continue;
            }
            int length = 0;
            if (Fold(DecodeAt(text, size, pos, length)) == cp) return pos;
            pos += length;
        }
        return size;
    }
    // No ASCII character folds to one outside ASCII.
    while (pos < size) {
        if (text[pos] < 0x80) {
            ++pos;
            continue;
        }
        int length = 0;
        if (Fold(DecodeAt(text, size, pos, length)) == cp) return pos;
        pos += length;
    }
    return size;
}

// Wildcard match with one back-tracking point: on a mismatch, the last "%"
// takes one more character. That suffices for "%" and "_" (a later "%" can
// absorb whatever an earlier one would have), so the cost stays at most
// text length times pattern length and nothing is allocated.
bool Matches(const std::vector<char32_t>& pattern, const unsigned char* text, int size) {
    const int patternSize = static_cast<int>(pattern.size());
    int p = 0;
    int t = 0;
    int starP = -1;
    int starT = 0;
    while (t < size) {
        if (p < patternSize && pattern[p] == kAnyRun) {
            starP = p++;
            if (p < patternSize && pattern[p] < kAnyRun) {
                // Skip straight to where the character after "%" occurs.
                t = FindFolded(pattern[p], text, size, t);
                if (t >= size) break;
            }
            starT = t;
            continue;
        }
        int length = 0;
        if (p < patternSize) {
            const unsigned char byte = text[t];
            const char32_t cp = byte < 0x80 ? (length = 1, Fold(byte)) : Fold(DecodeAt(text, size, t, length));
            if (pattern[p] == kAnyOne || pattern[p] == cp) {
                ++p;
                t += length;
                continue;
            }
        }
        if (starP < 0) return false;
        // Let the "%" take one more character and try again from there.
        DecodeAt(text, size, starT, length);
        t = starT + length;
        p = starP;
    }
    while (p < patternSize && pattern[p] == kAnyRun) ++p;
    return p == patternSize;
}

// like(pattern, text) and like(pattern, text, escape): SQLite calls "text LIKE
// pattern [ESCAPE escape]" with the pattern first.
void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const bool withEscape = argc == 3;
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const int patternSize = sqlite3_value_bytes(argv[0]);
    const unsigned char* text = sqlite3_value_text(argv[1]);
    const int textSize = sqlite3_value_bytes(argv[1]);
    const unsigned char* escape = nullptr;
    int escapeSize = 0;
    if (withEscape) {
        escape = sqlite3_value_text(argv[2]);
        escapeSize = sqlite3_value_bytes(argv[2]);
    }
    if (pattern == nullptr || text == nullptr || (withEscape && escape == nullptr)) return;  // NULL

    auto* compiled = static_cast<CompiledPattern*>(sqlite3_get_auxdata(context, 0));
    if (compiled != nullptr && compiled->CameFrom(pattern, patternSize, escape, escapeSize, withEscape)) {
        sqlite3_result_int(context, Matches(compiled->elements, text, textSize) ? 1 : 0);
        return;
    }

    sqlite3* db = sqlite3_context_db_handle(context);
    if (patternSize > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }

    char32_t escapeChar = 0;
    if (withEscape) {
        int length = 0;
        escapeChar = escapeSize > 0 ? DecodeAt(escape, escapeSize, 0, length) : 0;
        if (escapeSize == 0 || length != escapeSize) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    compiled = Compile(pattern, patternSize, escape, escapeSize, withEscape, escapeChar);
    sqlite3_result_int(context, Matches(compiled->elements, text, textSize) ? 1 : 0);
    // SQLite may free the pattern at once, so it is handed over last.
    sqlite3_set_auxdata(context, 0, compiled, DeletePattern);
}

}  // namespace

void RegisterUnicodeLike(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr, nullptr);
}
