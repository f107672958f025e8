#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class _DA_Filtr;

// The select of the document list: the documents that pass the filter-tree
// entry (kind and value) and hold every search word in their name or their
// insert date ("yyyy-MM-dd"), newest ID first. Every value is bound to a "?"
// of the text, in order.
struct DocumentQuery {
    QString sql;
    QVariantList params;
    // True when the filter or the search leaves documents out; false when
    // the select gives every document (of the ID range).
    bool narrowed = false;
};

// A part of the documents by ID, for reading a select in parallel: the IDs
// from lowest (included) up to below (excluded), a missing bound leaving
// that side open, and with withoutId also the rows without an ID. The
// default is every document.
struct DocumentIdRange {
    std::optional<QString> lowest;
    std::optional<QString> below;
    bool withoutId = true;
};

// today is the day the validity entries count from.
DocumentQuery BuildDocumentQuery(const _DA_Filtr& filter, const QDate& today, const DocumentIdRange& range = {});
