/*
 * Returns the web addresses set by build macros, falling back to the defaults defined here.
 */
#include "output/maker_addresses.h"

#ifndef DOKARIUM_PROGRAM_ADDRESS
#define DOKARIUM_PROGRAM_ADDRESS "www.dokarium.example"
#endif
#ifndef DOKARIUM_MAKER_ADDRESS
#define DOKARIUM_MAKER_ADDRESS "www.velmora.example"
#endif

QString ProgramWebAddress() {
    return QStringLiteral(DOKARIUM_PROGRAM_ADDRESS);
}

QString MakerWebAddress() {
    return QStringLiteral(DOKARIUM_MAKER_ADDRESS);
}
