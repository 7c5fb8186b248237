#pragma once
// Arguments that a program must receive exactly as they were given: empty ones, white space,
// quotes and backslashes in the places where a Windows command line's quoting goes wrong,
// line breaks, UTF-8, and what a shell would expand (no shell ever sees them).

#include <string>
#include <vector>

inline const std::vector<std::string> SCHWIERIGE_ARGUMENTE = {
    "",
    "einfach",
    "mit leer",
    "tab\there",
    "an\"fuehrung",
    "\"",
    "\"\"",
    "\"q\"",
    "ende\\",
    "ende\\\\",
    "\\\"",
    "a\\\\\\\"b",
    "\\\\server\\share\\",
    " ",
    "zeilen\nbruch",
    "ä ö ü – …",
    "C:\\Program Files\\x.exe",
    "a\\b c\\",
    "--binPath=\"C:\\x y\\v.exe\" --dienst",
    "$HOME",
    "%PATH%",
};
