// The system's error texts: its message on one line, then the code.
#include "eigenheiten.hpp"
#include "plattform/plattform.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace {
#if defined(_WIN32)
constexpr int FEHLT = ERROR_FILE_NOT_FOUND;
constexpr int VERWEIGERT = ERROR_ACCESS_DENIED;
#else
constexpr int FEHLT = ENOENT;
constexpr int VERWEIGERT = EACCES;
#endif
} // namespace

TEST(Systemfehler, TextMitCode) {
    // FEHLT is used for both the call and the expected ending, so the same checks hold for either
    // platform's own code number.
    const std::string text = plattform::systemfehler_text(FEHLT);
    EXPECT_TRUE(text.ends_with(" " + eigenheiten::code_text(FEHLT))) << text;
    // The text must be longer than the space and the code together; an empty system message would
    // pass the ending check but fail here.
    EXPECT_GT(text.size(), (" " + eigenheiten::code_text(FEHLT)).size()) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    // letzter_systemfehler takes no argument, so the code has to be planted first; a system call
    // between these two lines could overwrite it.
    eigenheiten::letzten_fehler_setzen(VERWEIGERT);
    const std::string letzter = plattform::letzter_systemfehler();
    EXPECT_TRUE(letzter.ends_with(" " + eigenheiten::code_text(VERWEIGERT))) << letzter;
}
