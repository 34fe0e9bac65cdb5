#pragma once
// Display forms of the service's money and share figures, which arrive as decimal strings.
// Text that is not a number is shown as it came.

#include <string>
#include <string_view>

namespace ostrel {

// "$12", "$12.5", "$1.5K", "-$2.5M", "$3.1B".
std::string fmt_usd(std::string_view text);
// "999", "1,200", "-1,234,567".
std::string fmt_shares(std::string_view text);

}  // namespace ostrel
