// The call rewrite that reroutes seven math built-ins to their safe versions.
#include <gtest/gtest.h>

#include <string>

#include "framework/Composition.h"

namespace {

// One row of the table: a label for failure output, the text given to SafeMathRewrite, and the
// whole text expected back.
struct RewriteCase {
  const char* what;
  const char* input;
  const char* expected;
};

// Googletest finds this overload through the argument's namespace and names a failing case by its
// label instead of printing the struct's bytes.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.what; }

// The fixture is empty; it only fixes the parameter type that the table's rows must have.
class SafeMathRewriteTable : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(SafeMathRewriteTable, RewritesExactlyTheCalls) {
  // The whole output is compared, so a rewrite that is missing, or one added anywhere in the text,
  // fails the case.
  EXPECT_EQ(vex::SafeMathRewrite(GetParam().input), GetParam().expected);
}

// The table shows the rule: a name is rewritten only at the text's start or after a character that
// is not a letter, digit, underscore or point. Blanks or tabs, and then a parenthesis, must follow
// it. A line break before the parenthesis blocks the rewrite, and comments are not skipped.
INSTANTIATE_TEST_SUITE_P(
    Calls, SafeMathRewriteTable,
    ::testing::Values(
        RewriteCase{"each of the seven names",
                    "a=smoothstep(0.,1.,x);b=normalize(v);c=sqrt(x);d=pow(x,y);e=atan(y,x);f=log2(x);g=log(x);",
                    "a=fxSmoothstep(0.,1.,x);b=fxNormalize(v);c=fxSqrt(x);d=fxPow(x,y);e=fxAtan(y,x);"
                    "f=fxLog2(x);g=fxLog(x);"},
        RewriteCase{"blanks and tabs before the parenthesis are kept", "x = pow \t (a, b);",
                    "x = fxPow \t (a, b);"},
        RewriteCase{"parenthesis on the next line", "x = pow\n(a, b);", "x = pow\n(a, b);"},
        RewriteCase{"blank then line break", "x = sqrt \n(a);", "x = sqrt \n(a);"},
        RewriteCase{"call at the very start of the text", "pow(a, b)", "fxPow(a, b)"},
        RewriteCase{"name at the very end of the text", "x = pow", "x = pow"},
        RewriteCase{"name followed only by blanks at the end", "x = pow  ", "x = pow  "},
        RewriteCase{"preceded by a letter", "mypow(a, b)", "mypow(a, b)"},
        RewriteCase{"preceded by a digit", "x2pow(a, b)", "x2pow(a, b)"},
        RewriteCase{"preceded by an underscore", "_pow(a, b)", "_pow(a, b)"},
        RewriteCase{"preceded by a point", "v.pow(a)", "v.pow(a)"},
        RewriteCase{"preceded by an operator", "x=-pow(a,b)*sqrt(c)", "x=-fxPow(a,b)*fxSqrt(c)"},
        RewriteCase{"followed by letters is another name", "x = power(a);", "x = power(a);"},
        RewriteCase{"assignment to a variable named pow", "float pow = 2.0; y = pow * x;",
                    "float pow = 2.0; y = pow * x;"},
        RewriteCase{"log2 once, untouched by the log rule", "y = log2(x) + log(x);", "y = fxLog2(x) + fxLog(x);"},
        RewriteCase{"inversesqrt stays", "y = inversesqrt(x) + sqrt(x);", "y = inversesqrt(x) + fxSqrt(x);"},
        RewriteCase{"nested calls", "pow(sqrt(x), log(y))", "fxPow(fxSqrt(x), fxLog(y))"},
        RewriteCase{"a skipped occurrence does not hide the next",
                    "mysqrtsqrt(x); sqrt(y)", "mysqrtsqrt(x); fxSqrt(y)"},
        RewriteCase{"calls inside comments are rewritten too", "// pow(a, b)\n", "// fxPow(a, b)\n"},
        RewriteCase{"overlapping name inside a longer word", "atan2(y,x); atan (y)", "atan2(y,x); fxAtan (y)"},
        RewriteCase{"names already safe are left alone", "fxPow(a,b); fxSmoothstep(a,b,c)",
                    "fxPow(a,b); fxSmoothstep(a,b,c)"},
        RewriteCase{"empty text", "", ""}));

// After "f(x)" is replaced, the result ends in "f(x)", which would match again. The scan resumes
// behind the inserted text, so each call is rewritten only once.
TEST(RewriteCalls, ContinuesBehindTheReplacement) {
  // A replacement that itself ends in a call of the name must not be matched again.
  EXPECT_EQ(vex::RewriteCalls("f(x) f (y)", "f", "f f"), "f f(x) f f (y)");
  // Neither f here is a call. The first is followed by a letter, and the second is preceded by
  // one.
  EXPECT_EQ(vex::RewriteCalls("ff(x)", "f", "g"), "ff(x)");
}

}  // namespace
