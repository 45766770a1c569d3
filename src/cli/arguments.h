// What the command-line modes share: their option reader, the usage error, the checked
// write to standard output. Defined in commandline.cpp; used by the commands that live
// in files of their own.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The options of one command: "--name value", "--name=value", "-o value" or a flag.
struct Arguments {
    std::vector<std::string_view> args;
    std::size_t i = 0;
    std::string error;
    bool optionsEnded = false;  // "--" was met: what follows is operands

    bool done() const { return i >= args.size(); }

    // When args[i] is `name` (or `shortName`), takes its value and moves past it.
    bool value(std::string_view name, std::string_view shortName, std::string& out)
    {
        const std::string_view a = args[i];
        if (a == name || (!shortName.empty() && a == shortName)) {
            if (i + 1 >= args.size()) {
                error = std::string(a) + " needs a value";
            } else {
                out = std::string(args[i + 1]);
                i += 2;
            }
            return true;
        }
        if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
            out = std::string(a.substr(name.size() + 1));
            ++i;
            return true;
        }
        return false;
    }
    // When args[i] is an operand (no option, "-", or anything after "--"), adds it to
    // `operands` and moves past it; "--" itself is taken as well.
    bool operand(std::vector<std::string>& operands)
    {
        const std::string_view a = args[i];
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            operands.emplace_back(a);
            ++i;
            return true;
        }
        if (a == "--") {
            optionsEnded = true;
            ++i;
            return true;
        }
        return false;
    }
    bool flag(std::string_view name, std::string_view shortName = {})
    {
        if (args[i] != name && (shortName.empty() || args[i] != shortName)) return false;
        ++i;
        return true;
    }
};

// Writes and flushes `text`, keeping the reason of a failure for the command's end.
void writeOutput(std::ostream& out, std::string_view text);
bool isHelp(std::string_view a);
// `s` as a whole number from 0; false when it is none.
bool positiveInteger(const std::string& s, int& n);
// The message and the hint to the command's --help on `err`; returns exit code 2.
int usageError(std::ostream& err, const std::string& command, const std::string& message);
