// The OS language as the program reads it at start: the first preferred
// locale's language, nothing for the "C" and POSIX locales.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/Backends.h"

namespace pt {
namespace {

// Puts an environment variable back as it was at scope end, so the table below can set or clear
// the four locale variables before each call of SystemLanguageFromOS and leave none of it to later
// tests.
class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name) : name_(name) {
        // The value is copied because the pointer from getenv may not outlive a setenv; had_ tells
        // a variable that was empty from one that was unset.
        if (const char* v = std::getenv(name)) saved_ = v, had_ = true;
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, saved_.c_str(), 1);
        else
            unsetenv(name_);
    }
    void Set(const char* v) { v ? setenv(name_, v, 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

TEST(SystemLanguageFromOS, FirstPreferredLocalesLanguage) {
    ScopedEnv language("LANGUAGE"), all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
    struct Case {
        const char* languageList;
        const char* langVar;
        const char* expected;
    } cases[] = {
        {nullptr, "fr_FR.UTF-8", "fr"}, {nullptr, "ar_EG.UTF-8", "ar"},
        {"ar_EG:en_GB", nullptr, "ar"}, {nullptr, "C.UTF-8", ""},
        {nullptr, "POSIX", ""},         {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        language.Set(c.languageList);
        // LC_ALL and LC_MESSAGES outrank LANG, so a value from the machine's own environment would
        // hide the case's.
        all.Set(nullptr);
        messages.Set(nullptr);
        lang.Set(c.langVar);
        EXPECT_EQ(SystemLanguageFromOS(), c.expected)
            << "LANGUAGE=" << (c.languageList ? c.languageList : "(unset)")
            << " LANG=" << (c.langVar ? c.langVar : "(unset)");
    }
}

}  // namespace
}  // namespace pt
