/*
 * Puts a small shell script into $BROWSER, lets url_oeffnen start it, and compares the argument
 * count and first argument that the script recorded beside itself with the URL.
 */
#include "plattform/plattform.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string lesen(const std::string& pfad) {
    std::ifstream f(pfad);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool da(const std::string& pfad) {
    return access(pfad.c_str(), F_OK) == 0;
}

// $BROWSER gets the URL as exactly one argument, and no shell ever sees it.
TEST(UrlOeffnen, BrowserBekommtDieUrlAlsEinArgument) {
    char vorlage[] = "/tmp/url_oeffnen_XXXXXX";
    std::string ordner = mkdtemp(vorlage);
    std::string skript = ordner + "/browser";
    // The script writes to a temporary name and then renames it, so the polling loop below cannot
    // find .args half written.
    std::ofstream(skript) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.args.tmp\"\n"
                             "mv \"$0.args.tmp\" \"$0.args\"\n";
    chmod(skript.c_str(), 0755);
    setenv("BROWSER", skript.c_str(), 1);

    const std::string url =
        "http://x/a?b=1&c=$(touch " + ordner + "/boese);`touch " + ordner + "/boese2` 'q' \"r\"";
    ASSERT_TRUE(plattform::url_oeffnen(url).ok());
    // url_oeffnen may return before the script is done, so this waits up to 200 times 10 ms, about
    // two seconds.
    for (int i = 0; i < 200 && !da(skript + ".args"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(lesen(skript + ".args"), "1\n" + url + "\n");
    EXPECT_FALSE(da(ordner + "/boese"));
    EXPECT_FALSE(da(ordner + "/boese2"));

    setenv("BROWSER", (ordner + "/fehlt").c_str(), 1);
    EXPECT_FALSE(plattform::url_oeffnen("http://x/").ok());
    unsetenv("BROWSER");
}

} // namespace
