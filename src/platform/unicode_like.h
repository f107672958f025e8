#pragma once

struct sqlite3;

// Replaces SQLite's LIKE on the connection (both "x LIKE p" and
// "x LIKE p ESCAPE e") with one that ignores letter case for every Unicode
// letter, not only for ASCII: "ŻÓŁW" LIKE "%żół%" is true. Letters are
// compared by Qt's simple case folding.
//
// Wildcards: "%" any run of characters (also none), "_" exactly one
// character; every other character stands for itself. With ESCAPE, the escape
// character makes the character after it literal; the escape must be one
// character, and an escape at the very end of the pattern matches nothing.
// A NULL text, pattern or escape gives NULL, as SQL's LIKE does.
//
// The pattern is folded once per statement run (kept as SQLite auxiliary
// data) and texts are decoded in place, so matching a row allocates nothing.
void RegisterUnicodeLike(sqlite3* db);
