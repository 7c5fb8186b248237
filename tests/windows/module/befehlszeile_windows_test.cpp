// The command line that prozess_ausfuehren builds is read back by Windows' own parser
// (CommandLineToArgvW) into exactly the arguments it was built from.
#include <windows.h>
// after windows.h
#include "grundlagen/befehlszeile.hpp"
#include "plattform/argumente.hpp"
#include "plattform/windows/besitz.hpp"
#include "plattform/windows/breit.hpp"

#include <gtest/gtest.h>
#include <shellapi.h>

TEST(BefehlszeileWindows, QuotenKommtDurchCommandLineToArgvWUnveraendertZurueck) {
    const std::string zeile =
        grundlagen::befehlszeile_bauen("C:\\Program Files\\x.exe", SCHWIERIGE_ARGUMENTE);
    auto w = plattform::win::breit(zeile);
    ASSERT_TRUE(w.has_value());
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(w->c_str(), &n);
    ASSERT_NE(argv, nullptr);
    plattform::win::Lokal<LPWSTR> argumente(argv);
    ASSERT_EQ(n, static_cast<int>(SCHWIERIGE_ARGUMENTE.size()) + 1);
    EXPECT_EQ(plattform::win::schmal(argv[0]).value_or("?"), "C:\\Program Files\\x.exe");
    for (int i = 1; i < n; ++i)
        EXPECT_EQ(plattform::win::schmal(argv[i]).value_or("?"), SCHWIERIGE_ARGUMENTE[i - 1]);
}
