/*
 * Maps each keyring status that means failure to its FailureReason; statuses that report a result
 * give an empty cause, which WithFailureCause leaves out.
 */
#include "lang/keyring_failure.h"

FailureCause CauseOfKeyringStatus(KeyringStatus status) {
    switch (status) {
        case KeyringStatus::Unavailable:
            return {FailureReason::KeyringUnavailable, {}};
        case KeyringStatus::Refused:
            return {FailureReason::KeyringRefused, {}};
        case KeyringStatus::NoAnswer:
            return {FailureReason::KeyringNoAnswer, {}};
        case KeyringStatus::Found:
        case KeyringStatus::NotFound:
        case KeyringStatus::Done:
            break;
    }
    return {};
}
