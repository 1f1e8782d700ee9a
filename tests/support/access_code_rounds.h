#pragma once

#include "platform/runtime/access_code.h"

namespace vestaro::test {

// Gives new access-code hashes that many rounds for its lifetime, then the count before: tests that
// log in often stay fast, and a test inside can still ask for kAccessCodeIterations.
class AccessCodeRounds {
public:
    explicit AccessCodeRounds(int rounds = 1000) : before_(setAccessCodeIterationsForTesting(rounds)) {}
    ~AccessCodeRounds() { setAccessCodeIterationsForTesting(before_); }
    AccessCodeRounds(const AccessCodeRounds&) = delete;
    AccessCodeRounds& operator=(const AccessCodeRounds&) = delete;

private:
    int before_;
};

}  // namespace vestaro::test
