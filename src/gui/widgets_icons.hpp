#pragma once
// UTF-8 of the icon font's glyphs that the top bar, main area and emblem write into texts.

inline constexpr const char* ICON_PFEIL_LINKS = "\xEE\x81\x98";   // U+E058 arrow-left
inline constexpr const char* ICON_PFEIL_HOCH = "\xEE\x82\x8E";    // U+E08E arrow-up
inline constexpr const char* ICON_ZAHNRAD = "\xEE\x89\xB2";       // U+E272 gear-six
inline constexpr const char* ICON_SCHLOSS = "\xEE\x8C\x88";       // U+E308 lock-simple
inline constexpr const char* ICON_SCHLOSS_OFFEN = "\xEE\x8C\x8A"; // U+E30A lock-simple-open
inline constexpr const char* ICON_SCHILD = "\xEE\x90\x8C";        // U+E40C shield-check
inline constexpr const char* ICON_WARNUNG = "\xEE\x93\xA0";       // U+E4E0 warning
