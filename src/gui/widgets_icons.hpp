#pragma once
// UTF-8 of the icon font's glyphs that the window writes into texts.

inline constexpr const char* ICON_PFEIL_LINKS = "\xEE\x81\x98";   // U+E058 arrow-left
inline constexpr const char* ICON_PFEIL_HOCH = "\xEE\x82\x8E";    // U+E08E arrow-up
inline constexpr const char* ICON_ZAHNRAD = "\xEE\x89\xB2";       // U+E272 gear-six
inline constexpr const char* ICON_SCHLOSS = "\xEE\x8C\x88";       // U+E308 lock-simple
inline constexpr const char* ICON_SCHLOSS_OFFEN = "\xEE\x8C\x8A"; // U+E30A lock-simple-open
inline constexpr const char* ICON_SCHILD = "\xEE\x90\x8C";        // U+E40C shield-check
inline constexpr const char* ICON_WARNUNG = "\xEE\x93\xA0";       // U+E4E0 warning
inline constexpr const char* ICON_PFEIL_RUNTER = "\xEE\x80\xBE";  // U+E03E arrow-down
inline constexpr const char* ICON_PFEIL_RECHTS = "\xEE\x84\xBA";  // U+E13A caret-right
inline constexpr const char* ICON_HAKEN = "\xEE\x86\x82";         // U+E182 check
inline constexpr const char* ICON_GLOBUS = "\xEE\x8A\x88";        // U+E288 globe
inline constexpr const char* ICON_ABMELDEN = "\xEE\x90\xAA";      // U+E42A sign-out
inline constexpr const char* ICON_ENTFERNEN = "\xEE\x92\xA6";     // U+E4A6 trash
inline constexpr const char* ICON_GERAET = "\xEE\x95\xA0";        // U+E560 device
