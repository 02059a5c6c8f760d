// The messages and scripts the menu engines share, and the lookup of an
// object named from a prefix and a number.
#pragma once

class FEObject;

namespace MenuMsg {
inline constexpr unsigned int SCREEN_TICK = 0xC98356BAu;
inline constexpr unsigned int ENTER_COMPLETE = 0x5B481ED5u;
inline constexpr unsigned int PAD_UP = 0x72619778u;
inline constexpr unsigned int PAD_DOWN = 0x911C0A4Bu;
inline constexpr unsigned int PAD_LEFT = 0x9120409Eu;
inline constexpr unsigned int PAD_RIGHT = 0xB5971BF1u;
inline constexpr unsigned int PAD_ACCEPT = 0x406415E3u;
inline constexpr unsigned int PAD_BACK = 0x911AB364u;
inline constexpr unsigned int PAD_BUTTON1 = 0xC519BFC0u;
inline constexpr unsigned int BUTTON_PRESSED = 0x0C407210u;
inline constexpr unsigned int MOVIE_FINISHED = 0xC3960EB9u;
inline constexpr unsigned int LEFT_BUTTON_PRESSED = 0xF459B307u;
// Queued to the package for the selected option's position; index 0 serves past 12 too.
inline constexpr unsigned int kOptionIndex[13] = {0x03CAF4A1u, 0x8927A9E2u, 0x0E845F23u, 0x93E11464u, 0x193DC9A5u,
                                                  0x9E9A7EE6u, 0x23F73427u, 0xA953E968u, 0x2EB09EA9u, 0x3F3DE5F1u,
                                                  0xC49A9B32u, 0x49F75073u, 0xCF5405B4u};
}  // namespace MenuMsg

namespace MenuScript {
inline constexpr unsigned int NORMAL = 0x6EBBFB68u;
inline constexpr unsigned int INACTIVE = 0xFB12D252u;
inline constexpr unsigned int DIM = 0x00009E99u;
inline constexpr unsigned int INIT = 0x001744B3u;
inline constexpr unsigned int GREY = 0x00163C76u;
inline constexpr unsigned int PRESSED = 0xE647B375u;
}  // namespace MenuScript

// Text format bits of a label.
inline constexpr unsigned long kMenuFormatCentred = 0x1;
inline constexpr unsigned long kMenuFormatRight = 0x2;

// The object of the package named by `format` with a prefix and a number ("%s%d").
FEObject* FindMenuObject(const char* pkg, const char* format, const char* prefix, int n);
