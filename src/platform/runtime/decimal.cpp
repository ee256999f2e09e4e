/*
 * Parses a whole text as one double, by from_chars or by strtod depending on the standard library,
 * and writes the result only on success.
 */
#include "platform/runtime/decimal.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

bool ParseDecimalWithStrtod(std::string_view text, double* out) {
    if (text.empty()) return false;
    // strtod also takes blanks and a sign in front and hexadecimal digits; from_chars does not.
    const unsigned char first = static_cast<unsigned char>(text.front());
    if (std::isspace(first) || first == '+') return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    const std::string copy(text);  // strtod needs the terminating zero
    char* end = nullptr;
    // strtod leaves errno alone on success, so an old ERANGE would look like a failure of this
    // call.
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    // Comparing end with the full size rejects trailing text, as in "2.5s", and also a zero byte
    // inside the text, where strtod stops early.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    *out = v;
    return true;
}

bool ParseDecimal(std::string_view text, double* out) {
#if defined(_LIBCPP_VERSION)
    return ParseDecimalWithStrtod(text, out);
#else
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars reports success for a valid prefix, so ptr must also have reached the end.
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    *out = v;
    return true;
#endif
}

}  // namespace engine
