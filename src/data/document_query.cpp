#include "data/document_query.h"

#include "data/baza_dm.h"
#include "data/document_filter.h"
#include "platform/blank_delimited_words.h"
#include "platform/dates.h"

namespace {

constexpr char kEveryDocument[] = "select * from DOK_ITEMS where 1=1";

// The filter-tree entry's clause (kinds 1 to 9 of the filter tree). Values
// that no entry has add nothing, as does an empty value of kinds 3 to 9.
void AppendFilterClause(int kind, const QString& value, const QDate& today, DocumentQuery& query) {
    QString& sql = query.sql;
    QVariantList& params = query.params;
    if (kind == 2) {
        sql += QStringLiteral(" and Ulubione=1");
        return;
    }
    if (value.isEmpty()) return;
    switch (kind) {
        case 3:  // category
            if (value == QLatin1String("-")) {
                sql += QStringLiteral(" and length(Kat1)=0 and length(Kat2)=0");
            } else if (value == QLatin1String("*")) {
                sql += QStringLiteral(" and (length(Kat1)>0 or length(Kat2)>0)");
            } else {
                sql += QStringLiteral(" and (Kat1=? or Kat2=?)");
                params << value << value;
            }
            break;
        case 4:  // priority digit
            sql += QStringLiteral(" and Priorytet=?");
            params << value;
            break;
        case 5:    // persons
        case 6: {  // objects
            const QString column = kind == 5 ? QStringLiteral("DOTYCZY_OSOBY") : QStringLiteral("DOTYCZY_OBIEKTY");
            if (value == QLatin1String("-")) {
                sql += QStringLiteral(" and %1 is null").arg(column);
            } else if (value == QLatin1String("*")) {
                sql += QStringLiteral(" and %1 is not null").arg(column);
            } else {
                // The ID list text holds the ID.
                sql += QStringLiteral(" and %1 like ?").arg(column);
                params << QStringLiteral("%") + value + QStringLiteral("%");
            }
            break;
        }
        case 7: {  // validity; dates are ISO texts, which compare as the days do; one kept
                   // with a time of day ("yyyy-MM-dd hh:mm:ss") counts by its date part
            const QString todayText = IsoDateText(today);
            int daysAhead = -1;
            if (value == QLatin1String("0") || value == QLatin1String("1") || value == QLatin1String("2")) {
                sql += QStringLiteral(" and WAZNOSC_TYP=?");
                params << value.toInt();
            } else if (value == QLatin1String("3")) {
                sql += QStringLiteral(" and WAZNOSC_TYP=2 and substr(WAZNOSC_DATA,1,10)<?");
                params << todayText;
            } else if (value == QLatin1String("4")) {
                sql += QStringLiteral(" and WAZNOSC_TYP=2 and substr(WAZNOSC_DATA,1,10)>=?");
                params << todayText;
            } else if (value == QLatin1String("5")) {
                daysAhead = 30;
            } else if (value == QLatin1String("6")) {
                daysAhead = 7;
            } else if (value == QLatin1String("7")) {
                daysAhead = 1;
            }
            if (daysAhead > 0) {
                sql += QStringLiteral(
                    " and WAZNOSC_TYP=2 and substr(WAZNOSC_DATA,1,10)<=? and substr(WAZNOSC_DATA,1,10)>=?");
                params << IsoDateText(today.addDays(daysAhead)) << todayText;
            }
            break;
        }
        case 8:    // with or without document files
        case 9: {  // with or without photos
            const QString marker = kind == 8 ? QStringLiteral("%#DOK#%") : QStringLiteral("%#ZDJ#%");
            if (value == QLatin1String("0")) {
                sql += QStringLiteral(" and DOKUMENTY like ?");
                params << marker;
            } else if (value == QLatin1String("1")) {
                sql += QStringLiteral(" and DOKUMENTY not like ?");
                params << marker;
            }
            break;
        }
        default:
            break;
    }
}

// The clauses joined by "and" as a balanced tree, "((a and b) and (c and
// d))": SQLite limits an expression's depth to 1000, which a flat chain of a
// search of many words would pass; a tree's depth grows with the logarithm.
QString BalancedAnd(const QStringList& clauses, qsizetype first, qsizetype count) {
    if (count == 1) return clauses[first];
    const qsizetype half = count / 2;
    return QLatin1Char('(') + BalancedAnd(clauses, first, half) + QStringLiteral(" and ") +
           BalancedAnd(clauses, first + half, count - half) + QLatin1Char(')');
}

}  // namespace

QString TBazaDM::LikePattern(const QString& word, bool wildcards) {
    if (!wildcards) return word;
    QString pattern = QStringLiteral("%") + word;
    if (!pattern.endsWith(QLatin1Char('%'))) pattern += QLatin1Char('%');
    return pattern;
}

DocumentQuery BuildDocumentQuery(const _DA_Filtr& filter, const QDate& today, const DocumentIdRange& range) {
    DocumentQuery query;
    query.sql = QLatin1String(kEveryDocument);
    AppendFilterClause(filter.Kind, filter.Value, today, query);
    if (!filter.SearchText.isEmpty()) {
        // Every word must be in the name or in the insert date as
        // "yyyy-MM-dd" (the stored text may carry a time after the day).
        // Each pattern is bound once, to a numbered parameter that both
        // comparisons name, so that any search the box holds stays within
        // SQLite's number of parameters.
        QStringList clauses;
        for (const QString& word : SplitBlankDelimitedWords(filter.SearchText)) {
            query.params << TBazaDM::LikePattern(word, true);
            clauses << QStringLiteral("(Nazwa like ?%1 or substr(DATE_INSERT,1,10) like ?%1)").arg(query.params.size());
        }
        if (!clauses.isEmpty()) query.sql += QStringLiteral(" and ") + BalancedAnd(clauses, 0, clauses.size());
    }
    query.narrowed = query.sql != QLatin1String(kEveryDocument);
    if (range.lowest) {
        query.sql += QStringLiteral(" and ID>=?");
        query.params << *range.lowest;
    }
    if (range.below) {
        // Rows without an ID come last in the select's order; a part that
        // keeps them is walked like the whole select (no range of the ID
        // index), so they come in the same order.
        query.sql += range.withoutId ? QStringLiteral(" and coalesce(ID<?,1)") : QStringLiteral(" and ID<?");
        query.params << *range.below;
    } else if (!range.withoutId) {
        query.sql += QStringLiteral(" and ID is not null");
    }
    query.sql += QStringLiteral(" order by ID desc");
    return query;
}
