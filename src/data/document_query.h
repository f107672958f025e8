#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class _DA_Filtr;

// The select of the document list: the documents that pass the filter-tree
// entry (kind and value) and hold every search word in their name or their
// insert date ("yyyy-MM-dd"), newest ID first. Every value is bound to a "?"
// of the text, in order.
struct DocumentQuery {
    QString sql;
    QVariantList params;
};

// today is the day the validity entries count from.
DocumentQuery BuildDocumentQuery(const _DA_Filtr& filter, const QDate& today);
