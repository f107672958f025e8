#pragma once

#include <QString>

// A new random GUID in registry text form: "{", 8-4-4-4-12 upper-case
// hexadecimal digits joined by "-", "}" (38 characters). Every record's ID
// is one.
QString NewGuidString();
