// The windows' named colours, one definition each. Buttons and backgrounds take them as
// QColors; the chart's points take 0x00BBGGRR values, made from the same colours by
// chartColour.
#pragma once

#include <QColor>

#include <cstdint>

inline const QColor kAqua(0x00, 0xFF, 0xFF);
inline const QColor kBlack(0x00, 0x00, 0x00);
inline const QColor kCream(0xFF, 0xFB, 0xF0);
inline const QColor kGreen(0x00, 0x80, 0x00);
inline const QColor kGreyGreen(0xC0, 0xDC, 0xC0);
inline const QColor kRed(0xFF, 0x00, 0x00);
inline const QColor kSilver(0xC0, 0xC0, 0xC0);

// The chart's form of a colour: 0x00BBGGRR.
inline uint32_t chartColour(const QColor& c)
{
    return static_cast<uint32_t>(c.blue()) << 16 | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.red());
}
