#pragma once

#include <QString>
#include <QStringList>

// A host name that no server has and that the system's resolver refuses
// without asking anyone: five labels of 60 characters under ".invalid", 312
// characters in all, longer than the 253 a DNS query can carry, so the query
// is never built, let alone sent (each label is valid, so the program takes
// the name as a host's). A test of "server not found" through it needs no
// network and does not wait for a DNS server: a short ".invalid" name is sent
// to the configured resolver, and a slow or silent one turns it into a
// time-out.
inline QString UnresolvableHost() {
    const QString label(60, QLatin1Char('n'));
    return QStringList(5, label).join(QLatin1Char('.')) + QStringLiteral(".invalid");
}
