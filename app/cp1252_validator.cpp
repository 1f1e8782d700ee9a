#include "app/cp1252_validator.h"

#include "platform/runtime/cp1252.h"

namespace vestaro {

QValidator::State ValidatoreCp1252::validate(QString& input, int&) const {
    return fitsCp1252(input) ? Acceptable : Invalid;
}

}  // namespace vestaro
