#include "lp/gerror.h"

#include <cstdio>
#include <string>

#include "host/cp866.h"

namespace lp {

FixedTextBuf::FixedTextBuf() {
    reset();
}

void FixedTextBuf::reset() {
    setp(area_, area_ + kGErrorArea - 1);
    area_[0] = '\0';
}

const char* FixedTextBuf::text() {
    *pptr() = '\0';
    return area_;
}

// Called when the area is full: the character is dropped, the stream stays good.
FixedTextBuf::int_type FixedTextBuf::overflow(int_type ch) {
    return traits_type::eq_int_type(ch, traits_type::eof()) ? traits_type::not_eof(ch) : ch;
}

namespace {

FixedTextBuf gerror_area;

GlobalErrorSink current_sink = GlobalErrorToStderr;

}  // namespace

std::ostream GError(&gerror_area);

void GlobalError() {
    GError << '\n';
    GError.flush();
    current_sink(gerror_area.text());
    gerror_area.reset();
    GError.clear();
}

GlobalErrorSink SetGlobalErrorSink(GlobalErrorSink sink) {
    GlobalErrorSink previous = current_sink;
    current_sink = sink ? sink : GlobalErrorToStderr;
    return previous;
}

void GlobalErrorToStderr(const char* cp866_text) {
    std::string utf8 = cp866::to_utf8(cp866_text);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

void AbandonSolveRun() {
    throw SolveRunAbandoned{};
}

}  // namespace lp
