#pragma once
// The icons of the icon font that the window uses, in one place: the UTF-8 that the pages write
// into texts, and the code points baked from the font (only these, which keeps the atlas small).
// A new icon goes into both lists.

inline constexpr const char* ICON_PFEIL_RUNTER = "\xEE\x80\xBE";  // U+E03E arrow-down
inline constexpr const char* ICON_PFEIL_LINKS = "\xEE\x81\x98";   // U+E058 arrow-left
inline constexpr const char* ICON_PFEIL_HOCH = "\xEE\x82\x8E";    // U+E08E arrow-up
inline constexpr const char* ICON_PFEIL_RECHTS = "\xEE\x84\xBA";  // U+E13A caret-right
inline constexpr const char* ICON_HAKEN = "\xEE\x86\x82";         // U+E182 check
inline constexpr const char* ICON_ZAHNRAD = "\xEE\x89\xB2";       // U+E272 gear-six
inline constexpr const char* ICON_GLOBUS = "\xEE\x8A\x88";        // U+E288 globe
inline constexpr const char* ICON_SCHLOSS = "\xEE\x8C\x88";       // U+E308 lock-simple
inline constexpr const char* ICON_SCHLOSS_OFFEN = "\xEE\x8C\x8A"; // U+E30A lock-simple-open
inline constexpr const char* ICON_SCHILD = "\xEE\x90\x8C";        // U+E40C shield-check
inline constexpr const char* ICON_ABMELDEN = "\xEE\x90\xAA";      // U+E42A sign-out
inline constexpr const char* ICON_ENTFERNEN = "\xEE\x92\xA6";     // U+E4A6 trash
inline constexpr const char* ICON_WARNUNG = "\xEE\x93\xA0";       // U+E4E0 warning
inline constexpr const char* ICON_GERAET = "\xEE\x95\xA0";        // U+E560 device

inline constexpr char16_t ICON_ZEICHEN[] = {
    0xE03E, // arrow-down
    0xE058, // arrow-left
    0xE08E, // arrow-up
    0xE13A, // caret-right
    0xE182, // check
    0xE272, // gear-six
    0xE288, // globe
    0xE308, // lock-simple
    0xE30A, // lock-simple-open
    0xE40C, // shield-check
    0xE42A, // sign-out
    0xE4A6, // trash
    0xE4E0, // warning
    0xE560, // device
};
