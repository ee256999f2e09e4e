/*
 * Puts one table of texts through both decimal parsers and expects the same verdict and value from
 * each. The parser is the test parameter, and Parse turns its bool and output pointer into an
 * optional, where empty means refused.
 */
#include "platform/runtime/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using Parser = bool (*)(std::string_view, double*);

std::optional<double> Parse(Parser parse, std::string_view text) {
    // A value no accepted text in the table yields, so any write by a refusing parser shows.
    double v = -12345;
    if (!parse(text, &v)) {
        EXPECT_EQ(v, -12345) << "a refused text must leave the output alone: '" << text << "'";
        return std::nullopt;
    }
    return v;
}

struct Case {
    std::string text;
    std::optional<double> want;
};

// Both paths give the same answers: the browser build reads its numbers through strtod.
class DecimalTest : public ::testing::TestWithParam<Parser> {};

TEST_P(DecimalTest, AcceptsWhatFromCharsAcceptsAndNothingElse) {
    // An empty want means refusal. The whole text must be a number: blanks, a plus sign or
    // leftovers refuse it. 1e400 is refused for overflowing a double, although the text inf is
    // accepted below.
    const Case cases[] = {
        {"0", 0.0},      {"2.5", 2.5},   {"-0.25", -0.25}, {".5", 0.5},   {"5.", 5.0},
        {"1e3", 1000.0}, {"1E-2", 0.01}, {"30", 30.0},     {"", {}},      {" 1", {}},
        {"1 ", {}},      {"+1", {}},     {"0x10", {}},     {"1,5", {}},   {"abc", {}},
        {"1.2.3", {}},   {"1e", {}},     {"-", {}},        {"1e400", {}}, {"--1", {}},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = Parse(GetParam(), c.text);
        // Fatal on mismatch, so the dereference of got below is reached only when it holds a
        // value.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << "'" << c.text << "'";
        if (c.want) {
            EXPECT_DOUBLE_EQ(*got, *c.want) << "'" << c.text << "'";
        }
    }
    const std::optional<double> inf = Parse(GetParam(), "inf");
    ASSERT_TRUE(inf);
    EXPECT_TRUE(std::isinf(*inf));
}

INSTANTIATE_TEST_SUITE_P(Paths, DecimalTest,
                         ::testing::Values(&engine::ParseDecimal, &engine::ParseDecimalWithStrtod));

}  // namespace
