// Reading a decimal number that must fill the whole text, as std::from_chars does for
// doubles: no leading blanks, no '+', no hex, no trailing characters; "inf" and "nan" pass
// (callers that need a finite value check it). Out of range fails.
//
//   double v = 0;
//   if (!engine::ParseDecimal("2.5", &v)) ...
//
// Standard libraries without floating-point from_chars (the one of the browser build) get the
// same answers from strtod with the checks around it; that path is compiled everywhere so tests
// can hold the two side by side.
#pragma once

#include <string_view>

namespace engine {

bool ParseDecimal(std::string_view text, double* out);

// The strtod path of ParseDecimal, on every platform.
bool ParseDecimalWithStrtod(std::string_view text, double* out);

}  // namespace engine
