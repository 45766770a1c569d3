// Small helpers of the import tests: a file's bytes, text replaced, a text's lines, and
// UTF-16 to and from ASCII.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The UTF-16LE fixture as plain text (its code units are ASCII and the BOM).

inline std::string utf16ToAscii(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) out += bytes[i];
    return out;
}

inline std::string asciiToUtf16(const std::string& text, bool little, bool bom)
{
    std::string out = bom ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (const char c : text) {
        out += little ? c : '\0';
        out += little ? '\0' : c;
    }
    return out;
}
