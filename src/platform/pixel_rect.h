#pragma once

// A rectangle in pixels given by its edges, as the drawing functions and the
// thumbnail cells use it: left and top inclusive, right and bottom exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
