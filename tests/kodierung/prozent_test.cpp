/*
 * Runs one table of inputs through two encoders, one for URL components and one for form bodies,
 * and compares the exact text.
 */
#include "kodierung/prozent.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Prozent, UrlBestandteilUndForm) {
    struct Fall {
        const char* ein;
        const char* prozent;
        const char* form;
    };
    // The two differ in three characters: space gives %20 or '+', '~' stays or becomes %7E, '*'
    // becomes %2A or stays. "ä" is encoded as its two UTF-8 bytes.
    for (const Fall& f : {
             Fall{"", "", ""},
             Fall{"abcXYZ019-._", "abcXYZ019-._", "abcXYZ019-._"},
             Fall{"aZ09-._~", "aZ09-._~", "aZ09-._%7E"},
             Fall{"openid profile", "openid%20profile", "openid+profile"},
             Fall{"~*", "~%2A", "%7E*"},
             Fall{"http://127.0.0.1:43124/callback", "http%3A%2F%2F127.0.0.1%3A43124%2Fcallback",
                  "http%3A%2F%2F127.0.0.1%3A43124%2Fcallback"},
             Fall{"ä/+", "%C3%A4%2F%2B", "%C3%A4%2F%2B"},
             Fall{"ä+&=", "%C3%A4%2B%26%3D", "%C3%A4%2B%26%3D"},
         }) {
        EXPECT_EQ(prozent_kodieren(f.ein), f.prozent) << f.ein;
        EXPECT_EQ(form_kodieren(f.ein), f.form) << f.ein;
    }
}

} // namespace
