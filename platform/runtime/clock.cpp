#include "platform/runtime/clock.h"

#include <optional>

namespace vestaro {

namespace {
std::optional<QDateTime>& fixedMoment() {
    static std::optional<QDateTime> moment;
    return moment;
}
}  // namespace

QDate Clock::today() { return now().date(); }

QDateTime Clock::now() {
    const auto& fixed = fixedMoment();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime& moment) { fixedMoment() = moment; }

void Clock::reset() { fixedMoment().reset(); }

}  // namespace vestaro
