// The host's local time of day in hundredths of a second since midnight,
// as DOS keeps it: the emulated clock starts from it, so the program sees
// the time the run began.
#pragma once

#include <cstdint>
#include <ctime>

namespace host {

inline uint32_t LocalTimeOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100);
}

} // namespace host
