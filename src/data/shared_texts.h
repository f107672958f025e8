#pragma once

#include <QSet>
#include <QString>

// One copy of each text that many records repeat (IDs of categories and
// persons, priorities, places, issuers, date texts): Share replaces a text by
// the equal one seen first, so that the two share their characters. The
// texts stay ordinary values; changing one later detaches it as usual.
class SharedTexts {
public:
    void Share(QString& text);
    void Clear() { pool_.clear(); }

private:
    QSet<QString> pool_;
};
