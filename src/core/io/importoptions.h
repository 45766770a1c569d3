// The options of `calorvex import` that take a value, read from the text the command line
// or the import dialog gives them, and written back as that text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/importer.h"

// Sets `option` ("--mass", "--signal-unit", "--time" ...) in `options` from `value`, as
// the command line takes it; the refusal ("--mass 9,0: not a mass in mg such as 9.00
// (with ".")") when the value is not one the option takes, or the option is none of
// those kept here. `options` is changed only when the value is taken.
std::optional<std::string> setImportOption(ImportOptions& options, std::string_view option,
                                           const std::string& value);

// The value of `option` in `options` as the command line writes it; empty where the
// option is left to the export (or is none of those kept here).
std::string importOptionValue(const ImportOptions& options, std::string_view option);

// The option back at what the export decides: its default.
void clearImportOption(ImportOptions& options, std::string_view option);

// The values an option takes from a short list, in the order the usage gives them
// ("mW", "W", "uV", "mW/mg", "C" for "--signal-unit"); empty for a free value.
std::vector<std::string> importOptionChoices(std::string_view option);
