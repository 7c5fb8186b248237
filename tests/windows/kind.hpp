#pragma once
// The child side of the process tests: the test program started again with "--kind WHAT".

int kind_ausfuehren(int argc, wchar_t** argv);
