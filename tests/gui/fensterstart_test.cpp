/*
 * Forks a child that starts the window, and checks in the parent what came through the pipe and
 * how the child ended.
 */
#include "gui/fenster_start.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Without any display the window cannot open: one line on standard error, exit code 1.
TEST(Fensterstart, OhneAnzeigeFehlerzeileUndCode1) {
    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        dup2(rohr[1], 2);
        close(rohr[0]);
        fenster_starten(false);
        // Reached only if the start returns; code 0 then fails the check for 1.
        _exit(0);
    }
    // While the parent held this end open, the read loop would never see the end.
    close(rohr[1]);
    std::string fehler;
    char puffer[256];
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;)
        fehler.append(puffer, n);
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(fehler.rfind("VeltoVPN: ", 0), 0u) << fehler;
    EXPECT_GT(fehler.size(), std::string("VeltoVPN: \n").size());
    EXPECT_EQ(fehler.find('\n'), fehler.size() - 1) << fehler;
}
