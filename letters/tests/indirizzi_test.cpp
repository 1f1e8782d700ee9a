#include "letters/indirizzi.h"

#include <gtest/gtest.h>

namespace vestaro::test {
namespace {

TEST(Indirizzi, Placeholder) { SUCCEED(); }

}  // namespace
}  // namespace vestaro::test
