/*
 * Makes each new record ID from a random UUID, braced and upper-cased.
 */
#include "platform/guid.h"

#include <QUuid>

QString NewGuidString() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
