#pragma once

// Truncates a scaled pixel length towards zero. A length that is an integer in
// exact arithmetic stays that integer although the division that made its
// scale rounded (130 / 4000 * 4000 gives 130, never 129).
int TruncPixels(double length);
