// Numbers as the user reads and types them.
#include "core/model/numbers.h"

#include <charconv>
#include <clocale>
#include <cmath>


std::string decimalSeparator()
{
    const char* sep = std::localeconv()->decimal_point;
    if (!sep || !sep[0]) return ".";
    return sep;
}

std::string pointFixed(double X, int32_t I, bool sign)
{
    // Fixed notation however large or small, correctly rounded from the binary value.
    char buf[512];
    // to_chars writes "." under every locale, which is why NUMCONV swaps the separator afterwards.
    // A value near 1e308 takes 309 digits before the point, so 512 characters leave room for about
    // 200 decimals; beyond that the call fails and the result is empty.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, X, std::chars_format::fixed, I);
    if (ec != std::errc()) return {};
    std::string s(buf, end);
    if (sign && X >= 0) s.insert(0, "+");
    return s;
}

std::string pointGeneral(double X, int digits)
{
    char buf[64];
    // Works like printf's %g: trailing zeros are dropped and very small or large values get an
    // exponent, so 0.00001 with 6 digits gives "1e-05".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, X, std::chars_format::general, digits);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string NUMCONV(double X, int32_t I)
{
    std::string s = pointFixed(X, I);
    const std::string sep = decimalSeparator();
    if (sep != ".") {
        // With I = 0 there is no point to replace. The separator is inserted as a string because a
        // locale's may be longer than one byte.
        if (auto dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, sep);
    }
    return s;
}

std::optional<double> parseTypedNumber(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };

    // sign? digits* (separator digits*)? (e sign? digits+)?, with a digit in the mantissa
    std::string plain;
    // from_chars takes neither a leading "+" nor a decimal comma, so the text is rebuilt in its
    // syntax while being checked: "+1,5e3" becomes "1.5e3" and yields 1500.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < text.size() && digit(text[i])) plain += text[i++], ++mantissaDigits;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        plain += '.';
        ++i;
        while (i < text.size() && digit(text[i])) plain += text[i++], ++mantissaDigits;
    }
    // One digit on either side of the separator is enough: ".5" and "5." pass, "." does not.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        int exponentDigits = 0;
        while (i < text.size() && digit(text[i])) plain += text[i++], ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    // Leftover characters refuse the whole text. In "1,234.5" the comma is taken as the separator,
    // so the scan stops at the point.
    if (i != text.size()) return std::nullopt;

    double v = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}
