#pragma once

#include <QtGlobal>

namespace pel {

// Colours as the program writes them: 0x00BBGGRR, or a system colour (0x80000000 + the index of
// the desktop's colour) that the view resolves when it paints.
constexpr quint32 RGB(int red, int green, int blue) {
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

constexpr quint32 vbBlack = 0x000000;
constexpr quint32 vbWhite = 0xFFFFFF;
constexpr quint32 vbRed = 0x0000FF;
constexpr quint32 vbBlue = 0xFF0000;

constexpr quint32 kSystemColorFlag = 0x80000000u;
constexpr quint32 vbWindowBackground = 0x80000005u;
constexpr quint32 vbWindowText = 0x80000008u;
constexpr quint32 vbHighlight = 0x8000000Du;
constexpr quint32 vbHighlightText = 0x8000000Eu;
constexpr quint32 vbButtonFace = 0x8000000Fu;
constexpr quint32 vbButtonShadow = 0x80000010u;
constexpr quint32 vbGrayText = 0x80000011u;
constexpr quint32 vbButtonText = 0x80000012u;

constexpr bool isSystemColor(quint32 color) {
    return (color & kSystemColorFlag) != 0;
}

}  // namespace pel
