#pragma once
// The window's clock: the frame's time, animations, the pages' slide and the jobs' intervals all
// count in it.

#include <chrono>

using Zeitpunkt = std::chrono::steady_clock::time_point;
