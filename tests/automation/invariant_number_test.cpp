#include "automation/invariant_number.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "automation/variant.h"

namespace tabulo::automation {
namespace {

// What strtod accepts as a whole text in the "C" locale, case by case.
TEST(InvariantNumberTest, ParsesWhatStrtodParsesInTheCLocale) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"2.5", 2.5},
      {"+5", 5},
      {"-.5e-3", -0.0005},
      {"5.", 5},
      {" \t\n12", 12},
      {"1E5", 1e5},
      {"0x10", 16},
      {"-0X1p4", -16},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"0x", std::nullopt},
      {"2,5", std::nullopt},
      {"12 ", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e309", std::nullopt},
      {"1e-400", std::nullopt},
      {"1e-310", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInvariantDouble(c.text), c.value);
    // The C library agrees in the "C" locale this test runs in.
    char* end = nullptr;
    errno = 0;
    const double expected = std::strtod(c.text, &end);
    const bool accepted = *c.text && *end == '\0' && errno != ERANGE && std::isfinite(expected);
    EXPECT_EQ(accepted, c.value.has_value());
  }
}

TEST(InvariantNumberTest, FormatsAsPrintfInTheCLocale) {
  const double values[] = {0.1,  2.5,    1e20,   1.5e-7, 123456789012345678.0,
                           -0.0, 1e-300, 5e-324, 100,    1.0 / 3};
  for (double v : values) {
    char general[64], scientific[64];
    std::snprintf(general, sizeof general, "%.15g", v);
    std::snprintf(scientific, sizeof scientific, "%.14e", v);
    EXPECT_EQ(FormatInvariantDouble(v, std::chars_format::general, 15), general);
    EXPECT_EQ(FormatInvariantDouble(v, std::chars_format::scientific, 14), scientific);
  }
}

// A process whose locale writes a decimal comma (as a host application may set
// it) must not change how the engine reads and writes numbers.
TEST(InvariantNumberTest, IgnoresTheProcessLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "German"}) {
    if (std::setlocale(LC_ALL, name)) {
      comma = name;
      break;
    }
  }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(ParseInvariantDouble("2.5"), 2.5);
  EXPECT_EQ(FormatInvariantDouble(2.5, std::chars_format::general, 15), "2.5");
  EXPECT_EQ(Variant(2.5).toString(), "2.5");
  EXPECT_EQ(Variant("1.25").toDouble(), 1.25);
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tabulo::automation
