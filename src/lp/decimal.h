// The decimal conversion of the problem file: optional sign, digits, optional point and
// digits, optional exponent ("e" or "E", optional sign, digits). It takes the longest prefix
// that forms such a number and gives 0.0 when none does; hexadecimal, INF and NAN are not
// numbers here.
#pragma once

namespace lp {

double ReadDecimal(const char* text);

}  // namespace lp
