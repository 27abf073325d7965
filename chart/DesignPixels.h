#pragma once

namespace chart {

// The window and its controls were laid out at 144 pixels per inch. One
// factor turns those design pixels into Qt's device-independent pixels
// (96 per inch); Qt's high-DPI scaling does the rest.
constexpr int fromDesign(int designPixels)
{
    return (designPixels * 96 + (designPixels >= 0 ? 72 : -72)) / 144;
}

} // namespace chart
