#pragma once
// Percent-encoding, in the two forms the program sends: a URL's component (the sign-in's
// redirect URI and scope, a path segment of the management service) and a form body.

#include <string>
#include <string_view>

// Every byte except A–Z, a–z, 0–9, "-", ".", "_" and "~" as "%XX" (upper-case hex).
std::string prozent_kodieren(std::string_view text);

// One key or value of application/x-www-form-urlencoded: space as "+", everything but A–Z a–z
// 0–9 "-" "." "_" "*" as "%XX" (upper-case hex).
std::string form_kodieren(std::string_view text);
