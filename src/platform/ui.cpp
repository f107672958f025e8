/*
 * Keeps the one program-wide Ui service in a function-local static, which ui() checks, SetUi
 * replaces and TakeUi empties.
 */
#include "platform/ui.h"

#include <stdexcept>

namespace {
std::unique_ptr<Ui>& installed() {
    static std::unique_ptr<Ui> service;
    return service;
}
}  // namespace

Ui& ui() {
    if (!installed()) throw std::logic_error("no Ui service installed");
    return *installed();
}

void SetUi(std::unique_ptr<Ui> service) {
    installed() = std::move(service);
}

std::unique_ptr<Ui> TakeUi() {
    return std::move(installed());
}
